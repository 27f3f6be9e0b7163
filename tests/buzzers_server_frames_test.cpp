// Frames that make no message (continuations of nothing, pings by the
// thousand) against the buzzer server: the phone is let go soon, and the
// server's thread hardly notices.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "buzzers_server_fixture.h"

namespace frontend::buzzers {
namespace {

using namespace testing_fixture;

// A client's frame with no payload, masked (as a client's must be).
std::string empty_frame(uint8_t first_byte) { return std::string{static_cast<char>(first_byte), '\x80', 1, 2, 3, 4}; }

struct FrameFloodRow {
  const char* name;
  std::string bytes;  // sent after a welcome, in one go
  std::string reason;
};

std::string never_ending_message() {
  std::string bytes = empty_frame(0x01);                       // text, not final
  for (int i = 0; i < 50000; ++i) bytes += empty_frame(0x00);  // continuations of nothing
  return bytes;
}

std::string pings(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += empty_frame(0x89);
  return bytes;
}

const FrameFloodRow kFrameFloodRows[] = {
    {"empty_continuations", never_ending_message(), "a message that never ends"},
    {"a_few_continuations_then_silence", empty_frame(0x01) + empty_frame(0x00), "a message that never ends"},
    {"ping_flood", pings(50000), "too many pings"},
};

class FrameFlood : public BuzzerServerTest, public testing::WithParamInterface<FrameFloodRow> {};

TEST_P(FrameFlood, EndsThePhoneSoonAndCostsTheServerLittle) {
  auto good = join(1);
  auto bad = join(2, "127.0.0.2");
  ASSERT_EQ(good->receive(), welcome(1));
  ASSERT_EQ(bad->receive(), welcome(2));
  const double cpu_before = server_.cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(bad->send_raw(GetParam().bytes));
  const PhoneClient::Closed closed = bad->wait_closed();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(closed.code, 1008);
  EXPECT_EQ(closed.reason, GetParam().reason);
  EXPECT_LT(took, std::chrono::seconds(4));
  EXPECT_LT(server_.cpu_seconds() - cpu_before, 0.25);
  ASSERT_TRUE(good->press());
  const ServerStats s = wait_for([](const ServerStats& st) { return st.presses == 1 && st.connected == 1; });
  EXPECT_EQ(s.presses, 1u);
  EXPECT_EQ(s.disconnected, 1u);
}

INSTANTIATE_TEST_SUITE_P(Phones, FrameFlood, testing::ValuesIn(kFrameFloodRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuzzerServerTest, APhoneAnsweringPingsAndPressingSlowlyStays) {
  auto phone = join(1);
  ASSERT_EQ(phone->receive(), welcome(1));
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(phone->ping());
    ASSERT_TRUE(phone->press());
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
  }
  const ServerStats s = wait_for([](const ServerStats& st) { return st.presses == 5; });
  EXPECT_EQ(s.presses, 5u);
  EXPECT_EQ(s.connected, 1);
  EXPECT_EQ(s.disconnected, 0u);
}

}  // namespace
}  // namespace frontend::buzzers
