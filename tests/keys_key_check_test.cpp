// The keyboard check: what is lit after downs, ups and taps, the most at
// once, and the screen that shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/keys/key_check.h"

namespace frontend {
namespace {

// One scripted input to a KeyCheck; AllUp needs no key, so id defaults to an empty string.
struct Event {
  enum Kind { Down, Up, Tap, AllUp } kind;
  int64_t at_ms;
  const char* id = "";
};

// releases_seen goes to the KeyCheck constructor; look_ms is when lit() is asked, and most is the
// expected highest count at once.
struct CheckCase {
  const char* name;
  bool releases_seen;
  std::vector<Event> events;
  int64_t look_ms;
  std::vector<std::string> lit;  // names are the ids here
  int most;
};

class KeyChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(KeyChecks, LightWhatIsHeld) {
  KeyCheck check(GetParam().releases_seen);
  for (const Event& e : GetParam().events) {
    // Cases are written in milliseconds; KeyCheck takes microseconds.
    const int64_t us = e.at_ms * 1000;
    switch (e.kind) {
      case Event::Down:
        // The id is passed as the name as well, which is why lit() lists ids here.
        check.down(e.id, e.id, us);
        break;
      case Event::Up:
        check.up(e.id, us);
        break;
      case Event::Tap:
        check.tap(e.id, e.id, us);
        break;
      case Event::AllUp:
        check.release_all(us);
        break;
    }
  }
  // Keys come back in the order they were first pressed, as in A, S, D and Buzzer1, A.
  EXPECT_EQ(check.lit(GetParam().look_ms * 1000), GetParam().lit);
  EXPECT_EQ(check.most(), GetParam().most);
}

// A tap stays lit while less than 500 ms have passed: seen at 499 ms, gone at 500 ms. A second tap
// of the same key at 400 ms keeps it lit at 800 ms, and taps 600 ms apart never count as held
// together.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyChecks,
    testing::Values(
        CheckCase{"ThreeHeld",
                  true,
                  {{Event::Down, 0, "A"}, {Event::Down, 5, "S"}, {Event::Down, 9, "D"}},
                  10,
                  {"A", "S", "D"},
                  3},
        CheckCase{"ReleasedKeysGoOutButTheMostStays",
                  true,
                  {{Event::Down, 0, "A"},
                   {Event::Down, 1, "S"},
                   {Event::Down, 2, "D"},
                   {Event::Up, 3, "S"},
                   {Event::Up, 4, "A"}},
                  5,
                  {"D"},
                  3},
        CheckCase{"AHostRepeatIsOneKey",
                  true,
                  {{Event::Down, 0, "A"}, {Event::Down, 500, "A"}, {Event::Down, 530, "A"}},
                  600,
                  {"A"},
                  1},
        CheckCase{"FocusLostLetsEverythingGo",
                  true,
                  {{Event::Down, 0, "A"}, {Event::Down, 1, "S"}, {Event::AllUp, 2}},
                  3,
                  {},
                  2},
        CheckCase{"ATapShowsForHalfASecond",
                  true,
                  {{Event::Tap, 0, "Buzzer1"}, {Event::Down, 100, "A"}},
                  499,
                  {"Buzzer1", "A"},
                  2},
        CheckCase{
            "ATapGoesOutAfterHalfASecond", true, {{Event::Tap, 0, "Buzzer1"}, {Event::Down, 100, "A"}}, 500, {"A"}, 2},
        CheckCase{"TapsAgainStayLit", false, {{Event::Tap, 0, "A"}, {Event::Tap, 400, "A"}}, 800, {"A"}, 1},
        CheckCase{"TapsApartAreNotTogether", false, {{Event::Tap, 0, "A"}, {Event::Tap, 600, "S"}}, 601, {"S"}, 1},
        CheckCase{"AnUpOfATapIsNothing", false, {{Event::Tap, 0, "A"}, {Event::Up, 10, "A"}}, 20, {"A"}, 1}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Reads one screen row and trims trailing spaces; on an all-blank row find_last_not_of gives npos,
// and npos + 1 wraps to 0, giving an empty string.
std::string row(const pc::TextScreen::Snapshot& s, int r) {
  std::string text;
  for (int c = 0; c < pc::TextScreen::kCols; ++c) text += static_cast<char>(s.cells[r * pc::TextScreen::kCols + c].ch);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// S is released, so two keys are held while the most stays 3; A's box starts at column 3 and D's
// at column 7, with unlit gaps between them.
TEST(KeyCheckScreen, ShowsTheCountAndEachKeyLit) {
  KeyCheck check(true);
  check.down("key:4", "A", 0);
  check.down("key:22", "S", 0);
  check.down("key:7", "D", 0);
  check.up("key:22", 1);
  const auto screen = key_check_screen(check, 2);
  EXPECT_NE(row(screen, 9).find("Held now: 2"), std::string::npos) << row(screen, 9);
  EXPECT_NE(row(screen, 9).find("Most at once: 3"), std::string::npos) << row(screen, 9);
  EXPECT_EQ(row(screen, 11), "   A   D");
  // The keys' boxes are lit, the gaps between them are not.
  const auto attr = [&](int col) { return screen.cells[11 * pc::TextScreen::kCols + col].attr; };
  EXPECT_NE(attr(3), attr(5));
  EXPECT_EQ(attr(3), attr(7));
  EXPECT_EQ(row(screen, 23), "  Esc: leave");
  for (int r = 0; r < pc::TextScreen::kRows; ++r) EXPECT_EQ(row(screen, r).find("cannot be seen"), std::string::npos);
}

// Without releases the screen says so on row 7 and counts keys as pressed rather than held.
TEST(KeyCheckScreen, SaysWhenReleasesCannotBeSeen) {
  KeyCheck check(false);
  check.tap("a", "A", 0);
  const auto screen = key_check_screen(check, 1);
  EXPECT_EQ(row(screen, 7), "  Releases cannot be seen here: each press shows for half a second.");
  EXPECT_NE(row(screen, 9).find("Pressed now: 1"), std::string::npos);
}

// Names are written in code page 437, where É is byte 0x90.
TEST(KeyCheckScreen, NamesBeyondAsciiInTheCodePage) {
  KeyCheck check(true);
  check.down("key:47", "É", 0);
  EXPECT_EQ(row(key_check_screen(check, 0), 11), "   \x90");  // É in code page 437
}

// The summary keeps the names of the largest set held together, even after A is released.
TEST(KeyCheckSummary, NamesTheMostHeldAtOnce) {
  KeyCheck check(true);
  EXPECT_EQ(key_check_summary(check), "No key was pressed.");
  check.down("1", "A", 0);
  check.down("2", "Space", 0);
  check.up("1", 1);
  EXPECT_EQ(key_check_summary(check), "Most keys held at once: 2 (A, Space)");
}

}  // namespace
}  // namespace frontend
