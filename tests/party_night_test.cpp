// The night's records a podium tells (its fastest race, its closest finish,
// the table by name and colour) and the sittings' file, from hand-made race
// records.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "frontend/party/night.h"
#include "frontend/party/sittings_file.h"
#include "frontend/party/standings.h"
#include "support/temp_dir.h"

namespace {

// Runner describes one runner of a hand-made race. A missing finish_ms means the runner did not
// finish; such runners are given place 0 here.
struct Runner {
  int player;
  const char* name;
  std::optional<int64_t> finish_ms;
  int place;
};

// Builds a complete race of distance 3. Each runner's key letter and palette colour come from its
// player number, so player 1 gets key "b".
party::RaceRecord race_of(const std::vector<Runner>& runners) {
  party::RaceRecord race;
  race.distance = 3;
  race.complete = true;
  for (const Runner& r : runners) {
    party::RunnerRecord runner;
    runner.key = std::string(1, static_cast<char>('a' + r.player));
    runner.player = r.player;
    runner.name = r.name;
    runner.colour = party::palette_colour(r.player);
    runner.finish_ms = r.finish_ms;
    runner.place = r.place;
    race.runners.push_back(runner);
  }
  return race;
}

// The expected fastest and closest lines, where an empty string means the night has nothing to
// tell.
struct NightCase {
  const char* name;
  std::vector<std::vector<Runner>> races;
  const char* fastest;
  const char* closest;
};

class NightRecords : public ::testing::TestWithParam<NightCase> {};

TEST_P(NightRecords, TellTheFastestRaceAndTheClosestFinish) {
  party::Night night;
  int number = 0;
  // Races are numbered from 1 in the order they are added, and that number is the one the record
  // lines quote.
  for (const auto& runners : GetParam().races) night.add(race_of(runners), ++number);
  EXPECT_EQ(night.fastest_race(), GetParam().fastest);
  EXPECT_EQ(night.closest_finish(), GetParam().closest);
}

// In TheBestOfSeveral the gaps between first and second are 10, 100, 796 and 4 ms, so race 4 is
// closest, naming the winner Bo first. In EqualsGoToTheFirst both races tie at 100 ms and race 1
// is kept. In AThirdPlaceIsNoSecond the gap is taken between places 1 and 2 by place, not by list
// order: 2500 − 2000 = 500 ms.
INSTANTIATE_TEST_SUITE_P(
    Nights, NightRecords,
    ::testing::Values(NightCase{"NoRaceYet", {}, "", ""},
                      NightCase{"OneRunnerHasNoFinishToCompare", {{{1, "Ana", 2104, 1}}}, "race 1: 2.104 s, Ana", ""},
                      NightCase{"NobodyFinished", {{{1, "Ana", std::nullopt, 0}, {2, "Bo", std::nullopt, 0}}}, "", ""},
                      NightCase{"TheBestOfSeveral",
                                {{{1, "Ana", 3000, 1}, {2, "Bo", 3010, 2}},
                                 {{1, "Ana", 2600, 2}, {2, "Bo", 2500, 1}},
                                 {{1, "Ana", 2104, 1}, {2, "Bo", 2900, 2}},
                                 {{1, "Ana", 4004, 2}, {2, "Bo", 4000, 1}}},
                                "race 3: 2.104 s, Ana",
                                "race 4: 0.004 s between Bo and Ana"},
                      NightCase{"EqualsGoToTheFirst",
                                {{{1, "Ana", 2000, 1}, {2, "Bo", 2100, 2}}, {{1, "Ana", 2100, 2}, {2, "Bo", 2000, 1}}},
                                "race 1: 2.000 s, Ana",
                                "race 1: 0.100 s between Ana and Bo"},
                      NightCase{"AThirdPlaceIsNoSecond",
                                {{{1, "Ana", 2000, 1}, {2, "Bo", std::nullopt, 0}, {3, "Cy", 2500, 2}}},
                                "race 1: 2.000 s, Ana",
                                "race 1: 0.500 s between Ana and Cy"}),
    [](const auto& info) { return std::string(info.param.name); });

// Player 1 races as Ana, then Anna, and the podium shows the last name and colour. The expected
// points fit ten for a win and eight for second: Bo 8 + 10 + 10 = 28, player 1 10 + 8 = 18.
TEST(NightPodium, IsTheStandingsByTheNamesAndColoursLastRaced) {
  party::Night night;
  party::Standings standings;
  const std::vector<party::RaceRecord> races = {race_of({{1, "Ana", 2000, 1}, {2, "Bo", 2100, 2}}),
                                                race_of({{1, "Anna", 2100, 2}, {2, "Bo", 2000, 1}}),
                                                race_of({{2, "Bo", 1900, 1}})};
  int number = 0;
  for (const auto& race : races) {
    standings.add(race);
    night.add(race, ++number);
  }
  const std::vector<party::PodiumRow> expected = {{1, "Bo", party::palette_colour(2), 28},
                                                  {2, "Anna", party::palette_colour(1), 18}};
  EXPECT_EQ(night.podium(standings), expected);
}

// append_sittings returns an empty string on success. A name holding a comma and quotes must read
// back unchanged. Cutting two bytes off the file damages the last row of the first sitting, Bo's,
// so reading back drops that row but still finds the second sitting's row.
TEST(SittingsFile, RowsAreAppendedBesideTheHistoryAndReadBackPastACutLine) {
  testing_support::TempDir dir;
  const auto file = party::sittings_file_beside(dir / "data" / "races.csv");
  EXPECT_EQ(file, dir / "data" / "sittings.csv");

  const std::vector<party::PodiumRow> podium = {{1, "Ana, \"the fast\"", {}, 18}, {2, "Bo", {}, 8}};
  const auto first = party::sitting_rows(podium, 2, "2025-03-01 23:00:00");
  ASSERT_EQ(party::append_sittings(file, first), "");
  // A crash cut the last row short; the next sitting's rows still count.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 2);
  const auto second = party::sitting_rows({{1, "Cy", {}, 10}}, 1, "2025-03-02 22:00:00");
  ASSERT_EQ(party::append_sittings(file, second), "");

  std::ifstream in(file);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "date,players,races,name,points,place");
  const std::vector<party::SittingRow> expected = {{"2025-03-01 23:00:00", 2, 2, "Ana, \"the fast\"", 18, 1},
                                                   {"2025-03-02 22:00:00", 1, 1, "Cy", 10, 1}};
  EXPECT_EQ(party::read_sittings(file), expected);
}

TEST(SittingsFile, AFileThatCannotBeWrittenIsToldAsAnError) {
  testing_support::TempDir dir;
  // A directory standing at the file's path makes the open fail, and the error text says so.
  std::filesystem::create_directory(dir / "sittings.csv");
  const std::string error = party::append_sittings(dir / "sittings.csv", {{"2025-03-01 23:00:00", 1, 1, "Ana", 10, 1}});
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
