// The terminal's party end to end: the real program on a pseudo-terminal,
// its screen read back through a terminal emulation. A --party sitting on a
// 132 x 40 terminal shows the guests' names in the lobby, Enter runs the
// game's setup, the race has the names beside the lanes, and the results
// show the game's table with the photo finish beside it and the prompt on
// the last line; on an 80 x 25 terminal twenty
// players' table stays whole, the report left out and the prompt alone on
// the last line.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <string>

#include "support/pty_run.h"
#include "support/temp_dir.h"
#include "support/term_screen.h"

namespace {

using testing_support::PtyRun;
using testing_support::TempDir;
using testing_support::TermScreen;

// The program's terminal as it stands: its output fed to the emulation as
// it comes.
class Watched {
 public:
  Watched(PtyRun& run, int cols, int rows) : run_(run), screen_(cols, rows) {}
  // Waits until the screen shows `what` (from column `col` on).
  bool shows(const std::string& what, int col = 0) {
    for (int i = 0; i < 200; ++i) {
      run_.wait_for("\x01", std::chrono::milliseconds(50));  // reads what came meanwhile
      screen_.feed(run_.output().substr(fed_));
      fed_ = run_.output().size();
      for (int row = 0; row < screen_.rows(); ++row) {
        if (screen_.row(row, col).find(what) != std::string::npos) return true;
      }
    }
    return false;
  }
  const TermScreen& screen() const { return screen_; }

 private:
  PtyRun& run_;
  TermScreen screen_;
  std::size_t fed_ = 0;
};

TEST(TerminalParty, LobbyNamesThenTheTableWithThePhotoFinishBesideIt) {
  const TempDir dir;
  PtyRun run(dir.path(),
             {MARTELO_BINARY, "--terminal", "--party", "--no-gus", "--no-record", "--data", MARTELO_DATA_DIR, "--names",
              "a=Ana,l=\xCE\x96\xCF\x89\xCE\xAE", "3"},
             132, 40);
  ASSERT_TRUE(run.started());
  Watched watched(run, 132, 40);
  const TermScreen& screen = watched.screen();
  ASSERT_TRUE(watched.shows("Press your key to join")) << screen.text();
  ASSERT_TRUE(run.type("a"));
  ASSERT_TRUE(watched.shows("Ana")) << screen.text();
  ASSERT_TRUE(run.type("l"));
  ASSERT_TRUE(watched.shows("\xCE\x96\xCF\x89\xCE\xAE")) << "a Greek name, whole: " << screen.text();
  // The count in big digits, "players joined" beside it.
  const int count = screen.find_row("players joined");
  ASSERT_GE(count, 0) << screen.text();
  EXPECT_NE(screen.row(count - 2).find("\xE2\x96\x88\xE2\x96\x88"), std::string::npos) << screen.text();
  // A line a player: their number on their colour, their name, their key.
  const int ana = screen.find_row("Ana");
  EXPECT_NE(screen.row(ana).find(" 1 Ana"), std::string::npos) << screen.row(ana);
  EXPECT_NE(screen.row(screen.find_row("\xCE\x96\xCF\x89\xCE\xAE")).find(" 2 \xCE\x96\xCF\x89\xCE\xAE"),
            std::string::npos);
  EXPECT_GE(screen.find_row("Enter starts"), 0) << "the help line";

  // Enter: the game's own setup is typed, then the title waits for a key.
  ASSERT_TRUE(run.type("\r"));
  ASSERT_TRUE(run.wait_for("\xE2\x96\x80", std::chrono::seconds(10))) << "the title in half blocks";
  // The title fades in, then the session's countdown (a second each for 3,
  // 2, 1) presses the title's key; the drawing is read meanwhile, so that
  // the program never waits on a full terminal.
  run.wait_for("\x01", std::chrono::milliseconds(5500));
  // The race: each lane's number on its colour and its name beside the
  // picture (107 columns from column 12).
  ASSERT_TRUE(run.type("a"));
  ASSERT_TRUE(watched.shows(" 1 Ana", 119)) << screen.text();
  EXPECT_TRUE(watched.shows(" 2 \xCE\x96\xCF\x89\xCE\xAE", 119)) << screen.text();
  ASSERT_TRUE(run.type("aalll"));
  ASSERT_TRUE(watched.shows("L: lobby")) << screen.text();
  // The game's table at the top left, whole; the report beside it.
  EXPECT_EQ(screen.find_row("R\xC3\xA9sultat:"), 0) << screen.text();
  EXPECT_EQ(screen.find_col("R\xC3\xA9sultat:"), 0);
  // (Both finished within the clock's first second: the game says "No x".)
  EXPECT_EQ(screen.row(2).rfind("No ", 0), 0u) << screen.text();
  EXPECT_EQ(screen.row(3).rfind("No ", 0), 0u) << screen.text();
  EXPECT_EQ(screen.find_row("Photo finish, race 1"), 0) << screen.text();
  EXPECT_GE(screen.find_col("Photo finish, race 1"), 80) << "beside the game's 80 columns";
  EXPECT_GE(screen.find_row("Standings after 1 race"), 1);
  EXPECT_EQ(screen.find_row("Enter: race again    R: replay    L: lobby    Esc: quit"), 39)
      << "the prompt on the last line";
  EXPECT_EQ(screen.background(0, 100), 0x000000u) << "the panel on black, whatever the terminal's theme";

  // Esc asks once more; the second Esc shows the night's podium; a key quits.
  ASSERT_TRUE(run.type("\x1b"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(run.type("\x1b"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(run.type(" "));
  EXPECT_EQ(run.finish(), 0);
  // Back on the shell's screen, which keeps the night's standings.
  TermScreen after(132, 40);
  after.feed(run.output());
  EXPECT_EQ(after.find_row("L: lobby"), -1) << "the shell's screen, not the drawing: " << after.text();
  EXPECT_GE(after.find_row("Standings after 1 race"), 0) << after.text();
  EXPECT_GE(after.find_row("1. Ana (a)"), 0) << after.text();
}

TEST(TerminalParty, TwentyPlayersTableStaysWholeOnEightyByTwentyFive) {
  const TempDir dir;
  PtyRun run(dir.path(), {MARTELO_BINARY, "--terminal", "--no-gus", "--no-record", "--data", MARTELO_DATA_DIR, "1"}, 80,
             25);
  ASSERT_TRUE(run.started());
  const std::string keys = "abcdefghijkmnopqrstu";
  ASSERT_TRUE(run.wait_for("Run old setup (O/N) ?")) << run.output();
  ASSERT_TRUE(run.type("n"));
  ASSERT_TRUE(run.wait_for("How much players?")) << run.output();
  ASSERT_TRUE(run.type("20\r"));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(run.wait_for("Keys of player N\xC2\xB0 " + std::to_string(i + 1) + " ?")) << run.output();
    ASSERT_TRUE(run.type(std::string(1, keys[i])));
  }
  ASSERT_TRUE(run.wait_for("Save Setup ? (O/N)")) << run.output();
  ASSERT_TRUE(run.type("n"));
  ASSERT_TRUE(run.wait_for("\xE2\x96\x80")) << "the title in half blocks";
  ASSERT_TRUE(run.type(" "));
  ASSERT_TRUE(run.type(keys));
  Watched watched(run, 80, 25);
  const TermScreen& screen = watched.screen();
  ASSERT_TRUE(watched.shows("Enter: race again")) << screen.text();
  EXPECT_EQ(screen.find_row("R\xC3\xA9sultat:"), 0) << screen.text();
  for (int player = 1; player <= 20; ++player) {
    EXPECT_EQ(screen.row(player + 1).rfind("No ", 0), 0u) << "row " << player + 1 << ": " << screen.text();
  }
  EXPECT_EQ(screen.find_row("Enter: race again    Esc: quit"), 24);
  EXPECT_EQ(screen.find_row("Photo finish"), -1) << "no room for the report";
  ASSERT_TRUE(run.type("\x1b"));
  EXPECT_EQ(run.finish(), 0);
}

}  // namespace
