// The race record, taken beside the game through the keyboard: every hit to
// the millisecond from the title key, exactly what the game counted.
#include <gtest/gtest.h>

#include <optional>

#include "frontend/party/race_recorder.h"
#include "support/game_fixture.h"
#include "support/recorded_race.h"

namespace {

using testing_support::RecordedRace;
using testing_support::setup_script;
using testing_support::TempDir;

struct ExpectedRunner {
  std::string key;
  std::vector<int64_t> hits_ms;
  std::optional<int64_t> finish_ms;
  int place;
};

struct RaceCase {
  const char* name;
  const char* setup_file;  // setup.mrt bytes, or null for the setup dialogue
  std::string script;      // the title key at 1000 ms: the record's time 0
  const char* distance;
  std::vector<ExpectedRunner> runners;
  bool escaped;
};

std::ostream& operator<<(std::ostream& out, const RaceCase& c) { return out << c.name; }

const RaceCase kRaces[] = {
    {"FinishInsideTheFirstSecond", nullptr,
     setup_script("1", {"a"}) + "1000 <Space>\n1100 a\n1237 a\n", "2",
     {{"a", {100, 237}, 237, 1}}, false},
    // Both finish in the game's second 1; the later player finishes 3 ms first.
    {"TieInWholeSecondsToldApartByMilliseconds", nullptr,
     setup_script("2", {"a", "l"}) + "1000 <Space>\n1500 a\n1600 l\n1800 l\n2000 a\n2450 l\n2453 a\n", "3",
     {{"a", {500, 1000, 1453}, 1453, 2}, {"l", {600, 800, 1450}, 1450, 1}}, false},
    // Players 1 and 2 share "k" (a saved setup allows it): each press is a
    // hit for both, and they finish on the same millisecond in player order.
    {"SharedKeysCountForEveryOwner", "3kkj",
     "0 o\n1000 <Space>\n1500 k\n1600 j\n1700 k\n1810 j\n", "2",
     {{"k", {500, 700}, 700, 1}, {"k", {500, 700}, 700, 2}, {"j", {600, 810}, 810, 3}}, false},
    {"ExtendedKeysAndKeysAboveCode127", nullptr,
     setup_script("3", {"<F11>", "é", "<Up>"}) + "1000 <Space>\n1001 <F11>\n1002 é\n1003 <Up>\n1999 <F11>\n"
                                                 "2998 é\n3500 <Up>\n",
     "2", {{"F11", {1, 999}, 999, 1}, {"é", {2, 1998}, 1998, 2}, {"Up", {3, 2500}, 2500, 3}}, false},
    // The title takes an extended key's 0; the race's first pass takes its
    // scan code 48h as a hit for "H", on the title's millisecond.
    {"TheScanCodeOfAnExtendedTitleKeyIsAHit", nullptr,
     setup_script("1", {"H"}) + "1000 <Up>\n2500 H\n", "2", {{"H", {0, 1500}, 1500, 1}}, false},
    {"ThePlayersKeyAsTheTitleKeyIsNoHit", nullptr,
     setup_script("1", {"a"}) + "1000 a\n1100 a\n1200 a\n", "2", {{"a", {100, 200}, 200, 1}}, false},
    {"EscStopsTheRaceWithRunnersUnfinished", nullptr,
     setup_script("3", {"a", "s", "d"}) + "1000 <Space>\n1500 a\n1750 s\n2500 a\n3000 a\n3100 <Esc>\n3200 s\n", "3",
     {{"a", {500, 1500, 2000}, 2000, 1}, {"s", {750}, std::nullopt, 0}, {"d", {}, std::nullopt, 0}}, true},
};

class RaceRecordTest : public ::testing::TestWithParam<RaceCase> {
 protected:
  RaceRecordTest() { testing_support::write_game_data(dir); }
  TempDir dir;
};

TEST_P(RaceRecordTest, IsExactToTheMillisecondAndAgreesWithTheGame) {
  const RaceCase& c = GetParam();
  if (c.setup_file != nullptr) {
    const std::string bytes = c.setup_file;
    dir.write("setup.mrt", std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  const RecordedRace race(dir, c.script, {c.distance});
  ASSERT_EQ(race.status, 0) << race.output;
  EXPECT_EQ(race.disagreement, "");
  EXPECT_TRUE(race.record.complete);
  EXPECT_EQ(race.record.escaped, c.escaped);
  EXPECT_EQ(race.record.distance, std::stoi(c.distance));
  ASSERT_EQ(race.record.runners.size(), c.runners.size());
  for (std::size_t i = 0; i < c.runners.size(); ++i) {
    const party::RunnerRecord& got = race.record.runners[i];
    const ExpectedRunner& want = c.runners[i];
    SCOPED_TRACE("player " + std::to_string(i + 1));
    EXPECT_EQ(got.key, want.key);
    EXPECT_EQ(got.hits_ms, want.hits_ms);
    EXPECT_EQ(got.finish_ms, want.finish_ms);
    EXPECT_EQ(got.place, want.place);
    // The game's whole seconds are those of the calendar clock, which the
    // title key found on a whole second (1000 ms).
    if (want.finish_ms) {
      EXPECT_EQ(race.game[i].hdebinstant, (1000 + *want.finish_ms) / 1000 - 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Races, RaceRecordTest, ::testing::ValuesIn(kRaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RaceRecorder, LeavesTheGamesOutputAndScreenAsTheyWere) {
  TempDir dir;
  testing_support::write_game_data(dir);
  const std::string script = setup_script("2", {"a", "<F12>"}) + "1000 <Space>\n1100 a\n1200 <F12>\n1300 a\n1400 <F12>\n";
  testing_support::GameRun plain(dir, script, {"2"});
  std::optional<testing_support::RaceRecording> recording;
  testing_support::GameRun watched(dir, script, {"2"}, [&](pc::Machine& m) { recording.emplace(m); });
  EXPECT_EQ(recording->recorder.record().runners.at(1).finish_ms, 400);
  recording.reset();
  EXPECT_EQ(watched.status(), plain.status());
  EXPECT_EQ(watched.output(), plain.output());
  EXPECT_EQ(watched.end_time_ms(), plain.end_time_ms());
  EXPECT_TRUE(std::equal(watched.machine().vga.window(), watched.machine().vga.window() + pc::Vga::kShownSize,
                         plain.machine().vga.window()));
}

TEST(RaceRecorder, AGameStoppedBeforeTheTitleLeavesNoRace) {
  TempDir dir;
  testing_support::write_game_data(dir);
  const RecordedRace race(dir, setup_script("1", {"a"}));  // keys run out at the title
  EXPECT_EQ(race.status, 3);
  EXPECT_FALSE(race.record.complete);
  EXPECT_TRUE(race.record.runners.empty());
}

}  // namespace
