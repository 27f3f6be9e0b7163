// A sitting of three races through the real game: the history appended and
// read back across a line cut by a crash, the standings, the photo finish
// and the chart.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <optional>
#include <set>
#include <sstream>

#include "frontend/party/chart_files.h"
#include "frontend/party/history.h"
#include "frontend/party/race_chart.h"
#include "frontend/party/results_text.h"
#include "frontend/party/sitting.h"
#include "frontend/party/standings.h"
#include "support/game_fixture.h"
#include "support/recorded_race.h"
#include "support/scoped_env.h"

namespace {

using testing_support::RecordedRace;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// Three players from the saved setup (a, s, d), 3 hits, the title at 1000 ms.
const char* const kRaces[] = {
    // a 300 ms, s 400 ms, d 700 ms.
    "0 o\n1000 <Space>\n1100 a\n1150 s\n1200 a\n1250 s\n1300 a\n1400 s\n1500 d\n1600 d\n1700 d\n",
    // d 350 ms, a 360 ms, then Esc with s on 1 hit.
    "0 o\n1000 <Space>\n1100 d\n1110 a\n1120 s\n1200 d\n1210 a\n1350 d\n1360 a\n1400 <Esc>\n",
    // s 2 s, a 2.5 s, d 3 s.
    "0 o\n1000 <Space>\n1500 s\n1600 a\n1700 d\n2000 s\n2100 a\n2200 d\n3000 s\n3500 a\n4000 d\n",
};
// Fixed date strings go into history_rows, so the expected CSV text can be written out in full.
const char* const kDates[] = {"2025-03-01 21:00:00", "2025-03-01 21:01:00", "2025-03-01 21:02:00"};

// The three races are recorded once per suite through the game and shared by every test. Each test
// gets its own empty dir for output.
class Sitting : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game_dir = new TempDir;
    testing_support::write_game_data(*game_dir);
    // A saved setup of three players on a, s and d. Each race is run with distance "3", which is
    // three hits.
    game_dir->write("setup.mrt", {'3', 'a', 's', 'd'});
    for (const char* script : kRaces) records.push_back(RecordedRace(*game_dir, script, {"3"}).record);
  }
  static void TearDownTestSuite() {
    delete game_dir;
    game_dir = nullptr;
  }
  static inline TempDir* game_dir = nullptr;
  static inline std::vector<party::RaceRecord> records;
  TempDir dir;
};

// Reads in binary so line ends are compared exactly as they were written.
std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// append_history creates the missing folders itself.
TEST_F(Sitting, HistoryKeepsEveryWholeRowAcrossALineCutByACrash) {
  const auto file = dir.path() / "deep" / "races.csv";  // the folder is made
  ASSERT_EQ(party::append_history(file, party::history_rows(records[0], 1, kDates[0])), "");
  ASSERT_EQ(party::append_history(file, party::history_rows(records[1], 2, kDates[1])), "");
  // The crash: the last row of race 2 stops short, with no line end.
  const std::string whole = file_text(file);
  const std::string last_row = "2025-03-01 21:01:00,2,3,3,d,1,350,3,,\n";
  ASSERT_EQ(whole.substr(whole.size() - last_row.size()), last_row);
  // Cutting 5 bytes drops ",3,,\n", which leaves "...,d,1,350" with no line end.
  std::filesystem::resize_file(file, whole.size() - 5);
  ASSERT_EQ(party::append_history(file, party::history_rows(records[2], 3, kDates[2])), "");

  std::vector<party::HistoryRow> expected = party::history_rows(records[0], 1, kDates[0]);
  const auto second = party::history_rows(records[1], 2, kDates[1]);
  // end() - 1 leaves out race 2's cut row, which the reader must skip.
  expected.insert(expected.end(), second.begin(), second.end() - 1);
  const auto third = party::history_rows(records[2], 3, kDates[2]);
  expected.insert(expected.end(), third.begin(), third.end());
  EXPECT_EQ(party::read_history(file), expected);

  const std::string text = file_text(file);
  EXPECT_EQ(
      text.find(
          "date,race,distance,players,key,place,finish_ms,hits,name,colour\n2025-03-01 21:00:00,1,3,3,a,1,300,3,,\n"),
      0u);
  // Appending to an existing file does not write a second header.
  EXPECT_EQ(text.find("date,"), text.rfind("date,")) << "one header";
  // The cut fragment stays in the file, but the append first ends its line, so race 3's rows start
  // on lines of their own.
  EXPECT_NE(text.find("2025-03-01 21:01:00,2,3,3,s,,,1,,\n2025-03-01 21:01:00,2,3,3,d,1,350\n"
                      "2025-03-01 21:02:00,3,3,3,a,2,2500,3,,\n"),
            std::string::npos)
      << text;
}

// Histories begun before players had names keep their rows; the rows
// appended since carry names, and a named row cut by a crash back to eight
// columns is not taken for an old whole one.
TEST_F(Sitting, HistoryBegunBeforeNamesStaysReadable) {
  // An eight-column history as it was before names. Its rows read back with an empty name.
  const auto file = dir.path() / "races.csv";
  {
    std::ofstream old(file, std::ios::binary);
    old << "date,race,distance,players,key,place,finish_ms,hits\n"
           "2024-12-31 23:59:00,1,3,1,a,1,900,3\n";
  }
  party::RaceRecord named = records[0];
  named.runners[0].name = "Zoé";
  named.runners[0].colour = party::Colour{0xE6, 0x9F, 0x00};
  ASSERT_EQ(party::append_history(file, party::history_rows(named, 1, kDates[0])), "");
  {
    // A named row cut by a crash after its hits, then the next append.
    std::ofstream cut(file, std::ios::binary | std::ios::app);
    // The fragment has as many fields as an old eight-column row, yet the test expects it to be
    // dropped.
    cut << "2025-03-01 21:05:00,2,3,1,a,1,300,3";
  }
  ASSERT_EQ(party::append_history(file, party::history_rows(named, 3, kDates[2])), "");

  const std::vector<party::HistoryRow> rows = party::read_history(file);
  // One old row plus two appends of records[0]'s three runners: 1 + 2 × 3 = 7.
  ASSERT_EQ(rows.size(), 1 + 2 * named.runners.size());
  EXPECT_EQ(rows[0].date, "2024-12-31 23:59:00");
  EXPECT_EQ(rows[0].name, "");
  EXPECT_EQ(rows[1].name, "Zoé");
  // The colour bytes come back as an uppercase "#RRGGBB" string.
  EXPECT_EQ(rows[1].colour, "#E69F00");
  for (const auto& row : rows) EXPECT_NE(row.date, "2025-03-01 21:05:00");
}

// A comma and a double quote as key texts must be quoted in the CSV and still read back equal.
TEST_F(Sitting, HistoryKeepsKeysThatNeedQuoting) {
  party::RaceRecord race{2,
                         {{',', false, ",", {10, 20}, 20, 1}, {'"', false, "\"", {15}, std::nullopt, 0}},
                         true,
                         true};
  const auto file = dir.path() / "races.csv";
  ASSERT_EQ(party::append_history(file, party::history_rows(race, 1, kDates[0])), "");
  EXPECT_EQ(party::read_history(file), party::history_rows(race, 1, kDates[0]));
}

// The runners carry no names here, so each line is labelled by its key text.
TEST_F(Sitting, StandingsCountPointsByPlaceAcrossTheRaces) {
  party::Standings standings;
  for (const auto& r : records) standings.add(r);
  // a: 10 + 8 + 8; d: 6 + 10 + 6; s: 8 + 0 + 10.
  EXPECT_EQ(party::standings_text(standings),
            "Standings after 3 races:\n"
            "  1. a              26 points\n"
            "  2. d              22 points\n"
            "  3. s              18 points\n");
}

// In a party the standings follow the person: Ana raced with a, then with
// s; the guest who took a later is someone else.
TEST_F(Sitting, PartyStandingsFollowThePlayerNotTheKey) {
  // Sets each runner's name and player number by key. Luís takes key a in race 2 but is player 4,
  // so his points stay apart from Ana's.
  const auto name = [](party::RaceRecord race, std::map<std::string, std::pair<std::string, int>> who) {
    for (auto& r : race.runners) std::tie(r.name, r.player) = who.at(r.key);
    return race;
  };
  party::Standings standings;
  standings.add(name(records[0], {{"a", {"Ana", 1}}, {"s", {"Bo", 2}}, {"d", {"Zoé", 3}}}));
  standings.add(name(records[1], {{"a", {"Luís", 4}}, {"s", {"Ana", 1}}, {"d", {"Zoé", 3}}}));
  // Ana 10 + 0, Zoé 6 + 10, Bo 8, Luís 8: Bo raced first.
  EXPECT_EQ(party::standings_text(standings),
            "Standings after 2 races:\n"
            "  1. Zoé (d)        16 points\n"
            "  2. Ana (s)        10 points\n"
            "  3. Bo (s)         8 points\n"
            "  4. Luís (a)       8 points\n");
}

// The gap is measured from the winner: 360 − 350 ms gives +0.010 s. A runner who did not finish
// gets no place, only a hit count, and the heading says the race was stopped by Esc.
TEST_F(Sitting, PhotoFinishGivesMillisecondsGapsAndTheUnfinished) {
  EXPECT_EQ(party::photo_finish_text(records[1], 2),
            "Photo finish, race 2, 3 hits, stopped by Esc:\n"
            "  1. d              0.350 s\n"
            "  2. a              0.360 s  +0.010 s\n"
            "   - s              not finished, 1 hit\n");
}

// Besides the image size, this counts which runner colours appear inside the plot. Exactly the
// first three appear, one for each runner.
TEST_F(Sitting, ChartDrawsEachRunnerInItsOwnColourAtItsSize) {
  const auto png = dir.path() / "race.png";
  ASSERT_EQ(party::write_race_chart(records[0], "Race 1", png), "");
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), party::kChartWidth);
  EXPECT_EQ(cairo_image_surface_get_height(image), party::kChartHeight);
  // The colours found inside the plot, where only the lines are coloured.
  std::set<uint32_t> colours;
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const party::PlotArea area;
  for (int y = area.top; y < area.bottom; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    // Masking with 0xFFFFFF keeps the RGB bits of the 32-bit pixel and drops the alpha byte above
    // them.
    for (int x = area.left; x < area.right; ++x) colours.insert(row[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(image);
  for (std::size_t i = 0; i < party::kRunnerColours.size(); ++i) {
    EXPECT_EQ(colours.count(party::kRunnerColours[i]), i < 3 ? 1u : 0u) << "colour " << i;
  }
}

// Sorted paths of every regular file below dir, relative to it, so files in subfolders show as
// "martelo/…".
std::vector<std::string> files_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) names.push_back(std::filesystem::relative(entry.path(), dir).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The clock adds 60 s on every call, so each race gets a later time. The three charts sort before
// races.csv because '-' comes before '.'.
TEST_F(Sitting, KeepsTheHistoryWithEachRacesChartBesideIt) {
  std::time_t now = 1740862800;
  party::Sitting sitting(
      {dir / "martelo" / "races.csv", std::nullopt}, [&now] { return now += 60; }, party::write_race_chart);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto report = sitting.race_ended(records[i]);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->problems.empty()) << report->problems.front();
    EXPECT_EQ(report->text, party::side_by_side(party::photo_finish_text(records[i], static_cast<int>(i) + 1),
                                                party::standings_text(sitting.standings()), party::kStandingsColumn));
  }
  EXPECT_EQ(sitting.races(), 3);
  EXPECT_EQ(party::read_history(dir / "martelo" / "races.csv").size(), 9u);
  const auto files = files_in(dir.path());
  ASSERT_EQ(files.size(), 4u);
  for (int n = 1; n <= 3; ++n) {
    const std::string name = files[n - 1];
    EXPECT_EQ(name.rfind("martelo/races-", 0), 0u) << name;
    // The last six characters are "-n.png", the race number in the sitting.
    EXPECT_EQ(name.substr(name.size() - 6), "-" + std::to_string(n) + ".png") << name;
  }
  EXPECT_EQ(files[3], "martelo/races.csv");
}

// With neither file set, nothing is written. With a chart file set, the first race uses that name
// and the next one inserts "-2" before the extension.
TEST_F(Sitting, WithNoRecordWritesNothingAndWithAChartFileOnlyTheNamedCharts) {
  party::Sitting quiet({std::nullopt, std::nullopt});
  ASSERT_TRUE(quiet.race_ended(records[0]));
  EXPECT_TRUE(files_in(dir.path()).empty());

  party::Sitting charted(
      {std::nullopt, dir / "race.png"}, [] { return std::time(nullptr); }, party::write_race_chart);
  ASSERT_TRUE(charted.race_ended(records[0]));
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"race.png"});
  ASSERT_TRUE(charted.race_ended(records[1]));
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"race-2.png", "race.png"})) << "the next race's beside it";
}

// A record that is not complete, or has no runners, gets no report, is not counted and writes
// nothing.
TEST_F(Sitting, ARaceTheGameDidNotRunToItsEndOrRanWithNoPlayerIsNone) {
  party::RaceRecord cut = records[0];
  cut.complete = false;
  const party::RaceRecord empty{3, {}, false, true};
  party::Sitting sitting({dir / "races.csv", std::nullopt});
  EXPECT_FALSE(sitting.race_ended(cut));
  EXPECT_FALSE(sitting.race_ended(empty));
  EXPECT_EQ(sitting.races(), 0);
  EXPECT_TRUE(files_in(dir.path()).empty());
}

// The history's folder would have to be a path under a regular file. Two problems are reported,
// the first naming "plain", and the race is counted anyway.
TEST_F(Sitting, FilesThatCannotBeWrittenAreToldAndTheRaceStillCounts) {
  dir.write_text("plain", "a file, not a folder");
  party::Sitting sitting(
      {dir / "plain" / "races.csv", std::nullopt}, [] { return std::time(nullptr); }, party::write_race_chart);
  const auto report = sitting.race_ended(records[0]);
  ASSERT_TRUE(report);
  ASSERT_EQ(report->problems.size(), 2u);
  EXPECT_NE(report->problems[0].find("plain"), std::string::npos) << report->problems[0];
  EXPECT_EQ(sitting.races(), 1);
}

// A chart that cannot be written says why, as the system said it.
TEST_F(Sitting, ChartFailuresGiveTheirCause) {
  std::filesystem::create_directory(dir / "folder.png");
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {dir / "folder.png", "Is a directory"},
      {dir / "missing" / "race.png", "No such file or directory"},
      {"/dev/full", "No space left on device"},
  };
  for (const auto& [png, cause] : cases) {
    SCOPED_TRACE(png);
    const std::string error = party::write_race_chart(records[0], "Race 1", png);
    EXPECT_NE(error.find(png.string()), std::string::npos) << error;
    EXPECT_NE(error.find(cause), std::string::npos) << error;
    EXPECT_EQ(error.find("output stream"), std::string::npos) << error;
  }
}

// Programs recording to one history in the same second: each chart keeps
// its own file, numbered on beside the first.
TEST_F(Sitting, ChartsOfTheSameSecondEachKeepTheirOwnFile) {
  // Five sittings share a history and a frozen clock, so they all derive the same first chart
  // name. Each later one must take the next free number instead of overwriting.
  constexpr int kPrograms = 5;
  std::vector<party::Sitting> sittings;
  for (int i = 0; i < kPrograms; ++i)
    sittings.emplace_back(party::SittingOptions{dir / "races.csv", std::nullopt},
                          [] { return std::time_t{1740862800}; }, party::write_race_chart);
  for (party::Sitting& sitting : sittings) {
    const auto report = sitting.race_ended(records[0]);
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->problems.empty()) << report->problems.front();
  }
  const std::filesystem::path first = party::chart_file_beside(dir / "races.csv", 1740862800, 1);
  const std::string stem = first.stem().string();
  std::vector<std::string> expected = {"races.csv", stem + ".png"};
  for (int n = 2; n <= kPrograms; ++n) expected.push_back(stem + "-" + std::to_string(n) + ".png");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files_in(dir.path()), expected);
}

// A sitting built without a clock or chart writer still writes the history, and reports the chart
// as not written.
TEST_F(Sitting, ABuildWithoutChartsKeepsTheHistoryAndSaysTheChartIsNotWritten) {
  party::Sitting sitting({dir / "races.csv", dir / "race.png"});
  const auto report = sitting.race_ended(records[0]);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->problems,
            std::vector<std::string>{"cannot write " + (dir / "race.png").string() + ": this build draws no charts"});
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"races.csv"});
}

struct HistoryPlace {
  const char* name;
  const char* xdg_data_home;
  const char* home;
  const char* file;
};

class HistoryFile : public ::testing::TestWithParam<HistoryPlace> {};

// XDG_DATA_HOME is used only when it is absolute. Otherwise the file goes under HOME's
// .local/share, and the last row expects an empty path.
TEST_P(HistoryFile, IsInTheUsersDataFolder) {
  const ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdg_data_home);
  const ScopedEnv home("HOME", GetParam().home);
  EXPECT_EQ(party::default_history_file(), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, HistoryFile,
    ::testing::Values(HistoryPlace{"XdgDataHome", "/srv/data", "/home/ann", "/srv/data/martelo/races.csv"},
                      HistoryPlace{"RelativeXdgIsIgnored", "data", "/home/ann",
                                   "/home/ann/.local/share/martelo/races.csv"},
                      HistoryPlace{"HomeAlone", nullptr, "/home/ann", "/home/ann/.local/share/martelo/races.csv"},
                      HistoryPlace{"Neither", nullptr, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Distinct colours are what let the chart test count one pixel colour for each runner.
TEST(RunnerColours, AreAllDifferent) {
  const std::set<uint32_t> colours(party::kRunnerColours.begin(), party::kRunnerColours.end());
  EXPECT_EQ(colours.size(), party::kRunnerColours.size());
}

// The name is formatted in local time, so TZ is pinned to UTC and tzset applied. Afterwards the
// old TZ is put back, or unset, so the other tests keep the process's zone.
TEST(ChartFile, IsNamedAfterTheHistoryWithTheTimeAndTheRaceNumber) {
  const char* old_tz = std::getenv("TZ");
  const std::string saved = old_tz != nullptr ? old_tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(party::chart_file_beside("/data/martelo/races.csv", 1740862800, 3),
            "/data/martelo/races-20250301-210000-3.png");
  if (old_tz != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
