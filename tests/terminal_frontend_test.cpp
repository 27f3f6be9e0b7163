// The terminal frontend end to end: the real binary on a pseudo-terminal,
// keys typed into it. The race is drawn with half blocks on the alternate
// screen, the terminal is put back before the results, which are the
// console's own text on the shell's screen, and drawn again on the
// alternate screen with the report and the prompt around them while the
// host chooses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/pty_run.h"
#include "support/temp_dir.h"
#include "support/term_screen.h"

namespace {

using testing_support::PtyRun;

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(TerminalSession, DrawsTheRaceAndPutsTheTerminalBack) {
  const testing_support::TempDir dir;
  {
    PtyRun run(dir.path(), {MARTELO_BINARY, "--terminal", "--no-gus", "--no-record", "--data", MARTELO_DATA_DIR, "2"});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.wait_for("Run old setup (O/N) ?")) << run.output();
    ASSERT_TRUE(run.type("n"));
    ASSERT_TRUE(run.wait_for("How much players?")) << run.output();
    ASSERT_TRUE(run.type("1\r"));
    ASSERT_TRUE(run.wait_for("Keys of player N\xC2\xB0 1 ?")) << run.output();
    ASSERT_TRUE(run.type("q"));
    ASSERT_TRUE(run.wait_for("Save Setup ? (O/N)")) << run.output();
    ASSERT_TRUE(run.type("n"));
    ASSERT_TRUE(run.wait_for("\x1b[?1049h")) << "the picture goes on the alternate screen";
    ASSERT_TRUE(run.wait_for("\xE2\x96\x80")) << "the title drawn in half blocks";
    ASSERT_TRUE(run.type(" "));
    ASSERT_TRUE(run.type("qq"));
    ASSERT_TRUE(run.wait_for("R\xC3\xA9sultat:")) << run.output().substr(0, 2000);
    // The results stay until the host's Esc; a player's key changes nothing.
    ASSERT_TRUE(run.wait_for("Enter: race again    Esc: quit")) << run.output();
    ASSERT_TRUE(run.type("q"));
    ASSERT_TRUE(run.type("\x1b"));
    EXPECT_EQ(run.finish(), 0);

    const std::string& out = run.output();
    const std::size_t enter = out.find("\x1b[?1049h");
    const std::size_t leave = out.find("\x1b[?1049l");
    const std::size_t results = out.find("R\xC3\xA9sultat:");
    ASSERT_NE(leave, std::string::npos) << "the alternate screen is left";
    EXPECT_LT(enter, leave);
    EXPECT_LT(leave, results) << "the results are on the normal screen";
    // The race, then the results while the prompt waits.
    EXPECT_EQ(count(out, "\x1b[?1049h"), 2u);
    EXPECT_EQ(count(out, "\x1b[?1049l"), 2u);
    const std::size_t drawn_results = out.find("\x1b[?1049h", results);
    EXPECT_NE(drawn_results, std::string::npos) << "the results drawn after they were printed";
    EXPECT_NE(out.find("Enter: race again", drawn_results), std::string::npos);
    EXPECT_NE(out.find("\x1b[?25h", enter), std::string::npos) << "the cursor is shown again";
    EXPECT_GT(count(out.substr(enter, leave - enter), "\xE2\x96\x80"), 1000u);
    // Nothing of the console's text lands on the picture.
    EXPECT_EQ(out.substr(enter, leave - enter).find("players"), std::string::npos);
    EXPECT_NE(out.find("No ", results), std::string::npos);
  }
}

// A terminal with key events (the kitty keyboard protocol), played by the
// test: asked, it says yes; it is switched on for the main screen and for the
// alternate one, and off again on both; a held key's repeats and releases
// change nothing.
TEST(TerminalSession, WithKeyEventsAHeldKeyIsOnePress) {
  const testing_support::TempDir dir;
  const std::string push = "\x1b[>27u";
  const std::string pop = "\x1b[<u";
  auto press = [](int key, const std::string& text) { return "\x1b[" + std::to_string(key) + ";;" + text + "u"; };
  auto repeat = [](int key, const std::string& text) { return "\x1b[" + std::to_string(key) + ";1:2;" + text + "u"; };
  auto release = [](int key) { return "\x1b[" + std::to_string(key) + ";1:3u"; };
  {
    PtyRun run(dir.path(), {MARTELO_BINARY, "--terminal", "--no-gus", "--no-record", "--data", MARTELO_DATA_DIR, "2"});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.wait_for("\x1b[?u\x1b[c")) << "asked whether the terminal has key events";
    ASSERT_TRUE(run.type("\x1b[?0u\x1b[?62;22c"));
    ASSERT_TRUE(run.wait_for(push)) << run.output();
    ASSERT_TRUE(run.wait_for("Run old setup (O/N) ?")) << run.output();
    ASSERT_TRUE(run.type(press(110, "110") + release(110)));
    ASSERT_TRUE(run.wait_for("How much players?")) << run.output();
    std::string held = press(49, "49");
    for (int i = 0; i < 12; ++i) held += repeat(49, "49");
    ASSERT_TRUE(run.type(held + release(49) + "\x1b[13u" + release(13)));
    ASSERT_TRUE(run.wait_for("players enabled")) << run.output();
    EXPECT_NE(run.output().find("\n1 players enabled"), std::string::npos) << "one 1, not 1111...";
    ASSERT_TRUE(run.wait_for("Keys of player N\xC2\xB0 1 ?")) << run.output();
    ASSERT_TRUE(run.type(press(113, "113") + release(113)));
    ASSERT_TRUE(run.wait_for("Save Setup ? (O/N)")) << run.output();
    ASSERT_TRUE(run.type(press(110, "110")));
    ASSERT_TRUE(run.wait_for("\x1b[?1049h")) << run.output();
    ASSERT_TRUE(run.wait_for("\xE2\x96\x80")) << "the title drawn in half blocks";
    ASSERT_TRUE(run.type(press(32, "32") + release(32)));
    // One press held long, then a second press: two hits finish the race.
    std::string mash = press(113, "113");
    for (int i = 0; i < 20; ++i) mash += repeat(113, "113");
    ASSERT_TRUE(run.type(mash + release(113) + press(113, "113") + release(113)));
    ASSERT_TRUE(run.wait_for("R\xC3\xA9sultat:")) << run.output().substr(0, 2000);
    ASSERT_TRUE(run.wait_for("Enter: race again    Esc: quit")) << run.output();
    ASSERT_TRUE(run.type(press(27, "27")));
    EXPECT_EQ(run.finish(), 0);

    const std::string& out = run.output();
    const std::size_t enter = out.find("\x1b[?1049h");
    const std::size_t leave = out.find("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos);
    EXPECT_EQ(count(out, push), 3u) << "on for the main screen and for the alternate one, twice";
    EXPECT_EQ(count(out, pop), 3u) << "off for each";
    EXPECT_NE(out.find(push, enter), std::string::npos);
    const std::size_t alternate_pop = out.find(pop, enter);
    EXPECT_LT(alternate_pop, leave) << "off on the alternate screen before leaving it";
    EXPECT_NE(out.find(pop, leave), std::string::npos) << "off on the main screen at the end";
    // The legend in the spare columns right of the picture (from column
    // 91): the one player's number on their colour and their key, beside
    // their runner (the middle of picture rows 0-43), as the race ended.
    testing_support::TermScreen race(100, 30);
    race.feed(out.substr(0, leave));
    EXPECT_EQ(race.row(3, 91).rfind(" 1 q", 0), 0u) << race.row(3, 91);
  }
}

// --check-keys in a terminal that reports no releases: presses light their
// keys for a moment, the screen says releases cannot be seen, Esc leaves it
// and puts the terminal back, and the most keys pressed together are told.
TEST(TerminalSession, KeyCheckShowsPressesAndSaysReleasesCannotBeSeen) {
  const testing_support::TempDir dir;
  PtyRun run(dir.path(), {MARTELO_BINARY, "--check-keys", "--terminal", "--no-gus"});
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for("Releases cannot be seen here")) << run.output();
  run.type("asd");
  // The count in yellow: three keys within half a second.
  EXPECT_TRUE(run.wait_for("Pressed now: \x1b[0;93;40m3")) << run.output();
  run.type("\x1b");
  EXPECT_EQ(run.finish(), 0);
  const auto left = run.output().rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  EXPECT_NE(run.output().find("Most keys pressed within half a second: 3 (a, s, d)", left), std::string::npos)
      << run.output().substr(left);
}

// --check-keys in a terminal with key events: keys light while held, a
// release puts its key out, and the most held at once is told.
TEST(TerminalSession, KeyCheckWithKeyEventsShowsHeldKeys) {
  const testing_support::TempDir dir;
  auto press = [](char c) { return "\x1b[" + std::to_string(c) + ";;" + std::to_string(c) + "u"; };
  auto release = [](char c) { return "\x1b[" + std::to_string(c) + ";1:3u"; };
  PtyRun run(dir.path(), {MARTELO_BINARY, "--check-keys", "--terminal", "--no-gus"});
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for("\x1b[?u\x1b[c")) << "asked whether the terminal has key events";
  run.type("\x1b[?0u\x1b[?62;22c");
  ASSERT_TRUE(run.wait_for("Held now: \x1b[0;93;40m0")) << run.output();
  run.type(press('a') + press('s') + press('d'));
  ASSERT_TRUE(run.wait_for("Held now: \x1b[0;93;40m3")) << run.output();
  run.type(release('s'));
  ASSERT_TRUE(run.wait_for("Held now: \x1b[0;93;40m2")) << run.output();
  EXPECT_EQ(run.output().find("Releases cannot be seen"), std::string::npos);
  run.type(release('a') + release('d') + "\x1b[27u");
  EXPECT_EQ(run.finish(), 0);
  const auto left = run.output().rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  EXPECT_NE(run.output().find("Most keys held at once: 3 (a, s, d)", left), std::string::npos)
      << run.output().substr(left);
}

}  // namespace
