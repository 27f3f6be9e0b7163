// The press limit: at most N events in any second, with fixed memory.
#include <gtest/gtest.h>

#include "frontend/buzzers/rate_window.h"

namespace frontend::buzzers {
namespace {

using namespace std::chrono_literals;
using Clock = RateWindow::Clock;

// Offers events at from, from + apart, from + 2·apart and so on, and counts how many the window
// lets through. With apart 0, all of them share one instant.
int allowed(RateWindow& window, Clock::time_point from, int events, Clock::duration apart) {
  int n = 0;
  for (int i = 0; i < events; ++i) n += window.allow(from + i * apart) ? 1 : 0;
  return n;
}

TEST(RateWindow, AllowsTheLimitInABurstThenNothingUntilTheSecondHasPassed) {
  RateWindow window(30, 1s);
  const Clock::time_point t0{};
  // All 100 events fall at t0, so only the first 30 fit.
  EXPECT_EQ(allowed(window, t0, 100, 0ms), 30);
  EXPECT_FALSE(window.allow(t0 + 999ms));
  // At exactly 1000 ms the events from t0 are a full second old and stop counting, while at 999 ms
  // they still count.
  EXPECT_TRUE(window.allow(t0 + 1000ms));
}

TEST(RateWindow, APersonMashingBelowTheLimitLosesNothing) {
  RateWindow window(30, 1s);
  // Events 40 ms apart make 25 a second, under the limit of 30, so none is dropped.
  EXPECT_EQ(allowed(window, Clock::time_point{}, 200, 40ms), 200);  // 25 a second
}

TEST(RateWindow, ASteadyFloodGetsTheLimitEverySecond) {
  RateWindow window(30, 1s);
  // 1000 events 10 ms apart span 10 s. Each second lets 30 through: 10 × 30 = 300.
  EXPECT_EQ(allowed(window, Clock::time_point{}, 1000, 10ms), 300);  // 100 a second for 10 s
}

TEST(RateWindow, SlidesRatherThanResetsOnTheSecond) {
  RateWindow window(2, 1s);
  const Clock::time_point t0{};
  EXPECT_TRUE(window.allow(t0 + 900ms));
  EXPECT_TRUE(window.allow(t0 + 950ms));
  // The events at 900 and 950 are both less than a second before 1100, so the window is still
  // full. By 1900 the one at 900 has aged out.
  EXPECT_FALSE(window.allow(t0 + 1100ms));  // a fixed window starting at 1 s would let it
  EXPECT_TRUE(window.allow(t0 + 1900ms));
}

TEST(RateWindow, SaysHowLongUntilTheNextEventWouldBeLetThrough) {
  RateWindow window(2, 1s);
  const Clock::time_point t0{};
  EXPECT_EQ(window.wait(t0), 0ms);
  window.allow(t0);
  EXPECT_EQ(window.wait(t0 + 100ms), 0ms);
  window.allow(t0 + 200ms);
  // Events at 0 and 200 fill the window. The one at 0 leaves at 1000, so at 300 the wait is 1000 −
  // 300 = 700 ms.
  EXPECT_EQ(window.wait(t0 + 300ms), 700ms);
  EXPECT_EQ(window.wait(t0 + 1000ms), 0ms);
  EXPECT_TRUE(window.allow(t0 + 1000ms));
}

}  // namespace
}  // namespace frontend::buzzers
