// The PC's key repeat: 500 ms to the first repeat, then about 10.9 a second,
// for the key pressed last only.
#include <gtest/gtest.h>

#include "frontend/window/typematic.h"

namespace frontend {
namespace {

using Codes = std::vector<pc::KeyCode>;
const pc::KeyCode kA = pc::KeyCode::character('a');
const pc::KeyCode kB = pc::KeyCode::character('b');
const pc::KeyCode kRight = pc::KeyCode::extended(0x4D);
constexpr int64_t kMs = 1000;

// Counts the repeats delivered when polled every millisecond up to `end_us`.
int repeats_until(Typematic& t, int64_t from_us, int64_t end_us) {
  int n = 0;
  for (int64_t now = from_us; now <= end_us; now += kMs) n += static_cast<int>(t.due(now).size());
  return n;
}

TEST(Typematic, FirstRepeatAfterHalfASecond) {
  Typematic t;
  t.press(1, {kA}, 0);
  ASSERT_TRUE(t.next_due_us().has_value());
  EXPECT_EQ(*t.next_due_us(), 500 * kMs);
  EXPECT_TRUE(t.due(499 * kMs).empty());
  const auto first = t.due(500 * kMs);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], Codes{kA});
}

TEST(Typematic, RateIsAboutElevenASecond) {
  Typematic t;
  t.press(1, {pc::KeyCode::extended(0x48)}, 0);
  // From the first repeat on, one second holds 10.9 repeat periods: 11
  // repeats fall in [0.5 s, 1.5 s).
  EXPECT_EQ(repeats_until(t, 0, 1499 * kMs), 11);
  // Ten seconds of repeats: 109 of them, give or take one.
  Typematic u;
  u.press(1, {kA}, 0);
  const int n = repeats_until(u, 0, 10'500 * kMs - 1);
  EXPECT_GE(n, 108);
  EXPECT_LE(n, 110);
}

TEST(Typematic, RepeatsAnExtendedKeyWhole) {
  Typematic t;
  t.press(7, {kRight}, 0);
  const auto r = t.due(500 * kMs);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], Codes{kRight});
}

TEST(Typematic, ReleaseStopsOnlyTheRepeatingKey) {
  Typematic t;
  t.press(1, {kA}, 0);
  t.release(2);  // another key: no effect
  EXPECT_EQ(t.due(500 * kMs).size(), 1u);
  t.release(1);
  EXPECT_FALSE(t.next_due_us().has_value());
  EXPECT_EQ(repeats_until(t, 500 * kMs, 3000 * kMs), 0);
}

TEST(Typematic, TheNewerKeyTakesOverAndTheOlderDoesNotResume) {
  Typematic t;
  t.press(1, {kA}, 0);
  t.press(2, {kB}, 300 * kMs);
  EXPECT_TRUE(t.due(500 * kMs).empty());  // a's delay no longer counts
  const auto r = t.due(800 * kMs);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], Codes{kB});
  t.release(2);  // 'a' is still down, but a PC repeats only the last key
  EXPECT_EQ(repeats_until(t, 800 * kMs, 3000 * kMs), 0);
}

TEST(Typematic, FocusLossReleasesEverything) {
  Typematic t;
  t.press(1, {kA}, 0);
  t.release_all();
  EXPECT_EQ(repeats_until(t, 0, 2000 * kMs), 0);
}

TEST(Typematic, DisabledNeverRepeats) {
  Typematic t(TypematicRate{}, false);
  t.press(1, {kA}, 0);
  EXPECT_FALSE(t.next_due_us().has_value());
  EXPECT_EQ(repeats_until(t, 0, 2000 * kMs), 0);
}

TEST(Typematic, AStallGivesOneRepeatNotABurst) {
  Typematic t;
  t.press(1, {kA}, 0);
  EXPECT_EQ(t.due(5000 * kMs).size(), 1u);
  // The rhythm goes on from the schedule, not from the stall.
  ASSERT_TRUE(t.next_due_us().has_value());
  EXPECT_GT(*t.next_due_us(), 5000 * kMs);
  EXPECT_LE(*t.next_due_us(), 5000 * kMs + TypematicRate{}.period_us);
}

TEST(Typematic, NoCodesNoRepeat) {
  Typematic t;
  t.press(1, {}, 0);
  EXPECT_FALSE(t.next_due_us().has_value());
}

}  // namespace
}  // namespace frontend
