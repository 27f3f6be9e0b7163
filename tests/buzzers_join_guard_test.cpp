// Wrong join codes: each address waits longer after each beyond the first
// few, all of them together are limited, and the host is told.
#include <gtest/gtest.h>

#include <string>

#include "frontend/buzzers/join_guard.h"

namespace frontend::buzzers {
namespace {

using namespace std::chrono_literals;
using Clock = JoinGuard::Clock;

const Clock::time_point t0{};

struct BackOffRow {
  int failures;           // wrong codes from one address, each as soon as it may
  Clock::duration waits;  // then, before the next is checked
};

const BackOffRow kBackOffRows[] = {
    {1, 0s}, {2, 0s}, {3, 1s}, {4, 2s}, {5, 4s}, {6, 8s}, {11, 256s}, {12, 300s}, {40, 300s},
};

class BackOff : public testing::TestWithParam<BackOffRow> {};

TEST_P(BackOff, GrowsFromTheThirdWrongCodeUpToFiveMinutes) {
  JoinGuard guard;
  Clock::time_point now = t0;
  for (int i = 0; i < GetParam().failures; ++i) {
    now += guard.wait("192.168.1.7", true, now);
    // Spread out, so that the overall limit does not come into it.
    now += 10s;
    guard.failed("192.168.1.7", now);
  }
  EXPECT_EQ(guard.wait("192.168.1.7", true, now), GetParam().waits);
  EXPECT_EQ(guard.wait("192.168.1.8", true, now), 0s);  // another address waits for nothing
  EXPECT_EQ(guard.failures(), static_cast<uint64_t>(GetParam().failures));
}

INSTANTIATE_TEST_SUITE_P(JoinGuard, BackOff, testing::ValuesIn(kBackOffRows),
                         [](const auto& info) { return std::to_string(info.param.failures) + "_wrong_codes"; });

TEST(JoinGuard, ManyAddressesTogetherGetTenWrongCodesInFiveSeconds) {
  JoinGuard guard;
  for (int i = 0; i < 10; ++i) {
    const std::string address = "10.0.0." + std::to_string(i + 1);
    ASSERT_EQ(guard.wait(address, false, t0 + i * 10ms), 0s);
    guard.failed(address, t0 + i * 10ms);
  }
  // Any newcomer now waits until the first of them is five seconds old; a
  // phone that has joined before does not.
  EXPECT_EQ(guard.wait("10.0.0.99", false, t0 + 1s), 4s);
  EXPECT_EQ(guard.wait("10.0.0.99", true, t0 + 1s), 0s);
  EXPECT_EQ(guard.wait("10.0.0.99", false, t0 + 5s), 0s);
}

TEST(JoinGuard, TheRightCodeForgivesAnAddressItsWrongOnes) {
  JoinGuard guard;
  for (int i = 0; i < 3; ++i) guard.failed("192.168.1.7", t0 + i * 10s);
  ASSERT_GT(guard.wait("192.168.1.7", true, t0 + 20s), 0s);
  guard.succeeded("192.168.1.7");
  EXPECT_EQ(guard.wait("192.168.1.7", true, t0 + 20s), 0s);
}

TEST(JoinGuard, TellsTheHostOfAnAddressFirstWrongCodeAndOfEachLongerWait) {
  JoinGuard guard;
  EXPECT_EQ(guard.failed("192.168.1.7", t0), "phones: a wrong join code from 192.168.1.7");
  EXPECT_EQ(guard.failed("192.168.1.7", t0 + 10s), std::nullopt);
  EXPECT_EQ(guard.failed("192.168.1.7", t0 + 20s),
            "phones: 3 wrong join codes from 192.168.1.7; it waits 1 second before its next is checked");
  EXPECT_EQ(guard.failed("192.168.1.7", t0 + 30s),
            "phones: 4 wrong join codes from 192.168.1.7; it waits 2 seconds before its next is checked");
}

TEST(JoinGuard, TellsTheHostWhenWrongCodesComeTooFastOverall) {
  JoinGuard guard;
  std::optional<std::string> last;
  for (int i = 0; i < 10; ++i) last = guard.failed("10.0.1." + std::to_string(i + 1), t0);
  ASSERT_TRUE(last.has_value());
  EXPECT_NE(last->find("too fast"), std::string::npos) << *last;
}

}  // namespace
}  // namespace frontend::buzzers
