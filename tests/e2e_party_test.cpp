// The party through the real program: a sitting of three races at a
// terminal (headless on a pseudo-terminal, raced again with Enter) keeps
// the history in the user's data folder across a last line cut before the
// third race, with each race's chart beside it, and shows the photo finish
// and the standings before the host's prompt; a key script's races give the
// same record every run and are kept only when --record asks.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/party/history.h"
#include "frontend/party/race_chart.h"
#include "support/process.h"
#include "support/pty_run.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using testing_support::PtyRun;
using testing_support::ScopedEnv;
using testing_support::TempDir;

constexpr char kPrompt[] = "Enter: race again    Esc: quit";

std::vector<std::filesystem::path> charts_in(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> charts;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".png") charts.push_back(entry.path());
  }
  std::sort(charts.begin(), charts.end());
  return charts;
}

// Width and height of a PNG file; 0 x 0 when it is none.
std::pair<int, int> png_size(const std::filesystem::path& png) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  std::pair<int, int> size{0, 0};
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    size = {cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
  }
  cairo_surface_destroy(image);
  return size;
}

// The race keys of each race of the sitting, typed at once after the title
// key: q and w, two hits each; who types the second hit first wins.
const char* const kRaceKeys[] = {"qqww", "wwqq", "qwqw"};

TEST(PartySitting, ThreeRacesAtATerminalKeepHistoryStandingsAndCharts) {
  TempDir dir;
  const ScopedEnv data_home("XDG_DATA_HOME", (dir.path() / "data").c_str());
  PtyRun run(dir.path(), {MARTELO_BINARY, "--headless", "--no-gus", "--data", MARTELO_DATA_DIR, "2"});
  ASSERT_TRUE(run.started());
  const auto history = dir.path() / "data" / "martelo" / "races.csv";

  std::size_t from = 0;
  for (int race = 1; race <= 3; ++race) {
    ASSERT_TRUE(run.wait_for("Run old setup (O/N) ?", std::chrono::seconds(10), from)) << run.output();
    if (race == 1) {
      ASSERT_TRUE(run.type("n"));
      ASSERT_TRUE(run.wait_for("How much players?")) << run.output();
      ASSERT_TRUE(run.type("2\r"));
      ASSERT_TRUE(run.wait_for("Keys of player N\xC2\xB0 1 ?")) << run.output();
      ASSERT_TRUE(run.type("q"));
      ASSERT_TRUE(run.wait_for("Keys of player N\xC2\xB0 2 ?")) << run.output();
      ASSERT_TRUE(run.type("w"));
      ASSERT_TRUE(run.wait_for("Save Setup ? (O/N)")) << run.output();
      ASSERT_TRUE(run.type("o"));  // the next races load it
    } else {
      ASSERT_TRUE(run.type("o"));
    }
    ASSERT_TRUE(run.type(std::string(" ") + kRaceKeys[race - 1]));
    const std::string standings = "Standings after " + std::to_string(race) + (race == 1 ? " race:" : " races:");
    ASSERT_TRUE(run.wait_for(standings, std::chrono::seconds(10), from)) << run.output().substr(from);
    ASSERT_TRUE(run.wait_for(kPrompt, std::chrono::seconds(10), from)) << run.output().substr(from);
    const std::string said = run.output().substr(from);
    EXPECT_LT(said.find("R\xC3\xA9sultat:"), said.find("Photo finish, race " + std::to_string(race) + ", 2 hits:"));
    EXPECT_LT(said.find(standings), said.find(kPrompt)) << "the standings come before the prompt";
    from = run.output().size();
    if (race == 2) {
      // A crash cut the last line of the history before the third race.
      std::filesystem::resize_file(history, std::filesystem::file_size(history) - 3);
    }
    ASSERT_TRUE(run.type(race < 3 ? "\r" : "\x1b"));
  }
  EXPECT_EQ(run.finish(), 0);

  // The photo finish names each key, and the standings count the places:
  // q 10 + 8 + 10, w 8 + 10 + 8.
  const std::string last = run.output().substr(run.output().rfind("Photo finish, race 3"));
  EXPECT_NE(last.find("  1. q              0."), std::string::npos) << last;
  EXPECT_NE(last.find("  2. w              0."), std::string::npos) << last;
  EXPECT_NE(last.find("  1. q              28 points"), std::string::npos) << last;
  EXPECT_NE(last.find("  2. w              26 points"), std::string::npos) << last;

  // Race 2's last row (w's) was cut; every other row is read back.
  const std::vector<party::HistoryRow> rows = party::read_history(history);
  struct Expected {
    int race;
    const char* key;
    int place;
  };
  const Expected expected[] = {{1, "q", 1}, {1, "w", 2}, {2, "q", 2}, {3, "q", 1}, {3, "w", 2}};
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].race, expected[i].race);
    EXPECT_EQ(rows[i].key, expected[i].key);
    EXPECT_EQ(rows[i].place, expected[i].place);
    EXPECT_EQ(rows[i].distance, 2);
    EXPECT_EQ(rows[i].players, 2);
    EXPECT_EQ(rows[i].hits, 2);
    EXPECT_TRUE(rows[i].finish_ms);
  }

  // One chart a race beside the history, numbered by the race.
  const auto charts = charts_in(history.parent_path());
  ASSERT_EQ(charts.size(), 3u);
  for (int race = 1; race <= 3; ++race) {
    const std::string name = charts[race - 1].filename().string();
    EXPECT_EQ(name.rfind("races-", 0), 0u) << name;
    EXPECT_NE(name.find("-" + std::to_string(race) + ".png"), std::string::npos) << name;
    EXPECT_EQ(png_size(charts[race - 1]), std::make_pair(party::kChartWidth, party::kChartHeight)) << name;
  }
}

struct ScriptedCase {
  const char* name;
  std::vector<std::string> options;
  bool kept;
};

class ScriptedRace : public ::testing::TestWithParam<ScriptedCase> {};

// The saved setup of two players (q, w); the title at 1000 ms, q done at
// 1300 ms, w at 1400 ms.
TEST_P(ScriptedRace, GivesTheSameRecordEveryRunAndIsKeptOnlyWhenAsked) {
  TempDir dir;
  const ScopedEnv data_home("XDG_DATA_HOME", (dir.path() / "data").c_str());
  dir.write("setup.mrt", {'2', 'q', 'w'});
  dir.write_text("keys", "0 o\n1000 <Space>\n1100 q\n1200 w\n1300 q\n1400 w\n");
  std::vector<std::string> args = {MARTELO_BINARY, "--keys", "keys", "--no-gus", "--data", MARTELO_DATA_DIR};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  args.push_back("2");

  for (int run = 0; run < 2; ++run) {
    const auto result = testing_support::run_process(args, dir.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Photo finish, race 1, 2 hits:                   Standings after 1 race:\n"
                              "  1. q              0.300 s                       1. q              10 points\n"
                              "  2. w              0.400 s  +0.100 s             2. w              8 points\n"),
              std::string::npos)
        << result.out;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data")) << "nothing in the user's data folder";
  const auto rows = party::read_history(dir.path() / "kept.csv");
  if (!GetParam().kept) {
    EXPECT_TRUE(rows.empty());
    return;
  }
  ASSERT_EQ(rows.size(), 4u) << "two runs of two players";
  EXPECT_EQ(rows[0].finish_ms, 300);
  EXPECT_EQ(rows[1].finish_ms, 400);
  EXPECT_EQ(rows[0].race, 1);
  EXPECT_EQ(rows[2].race, 1) << "each run is a sitting of its own";
}

INSTANTIATE_TEST_SUITE_P(Options, ScriptedRace,
                         ::testing::Values(ScriptedCase{"ByDefaultNotKept", {}, false},
                                           ScriptedCase{"KeptWithRecord", {"--record", "kept.csv"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
