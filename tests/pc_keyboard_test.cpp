// The BIOS keyboard queue.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "pc/clock.h"
#include "pc/halt.h"
#include "pc/keyboard.h"

namespace {

TEST(Keyboard, DeliversCodesInOrderWithExtendedKeysAsZeroThenScanCode) {
  pc::Keyboard kb;
  kb.push_ascii('a');
  kb.push_extended(0x48);
  kb.push_ascii(27);
  EXPECT_TRUE(kb.key_waiting());
  EXPECT_EQ(kb.read_key(), 'a');
  EXPECT_EQ(kb.read_key(), 0);
  EXPECT_EQ(kb.read_key(), 0x48);
  EXPECT_EQ(kb.read_key(), 27);
}

TEST(Keyboard, TellsEveryTakenCodeOnceAndOnlyWhenTaken) {
  pc::Keyboard kb;
  std::vector<uint8_t> taken;
  kb.on_key_taken([&](uint8_t code) {
    taken.push_back(code);
    EXPECT_EQ(kb.queued(), 3u - taken.size()) << "told after the code left the queue";
  });
  kb.push_ascii('a');
  kb.push_extended(0x85);
  EXPECT_TRUE(kb.key_waiting());
  EXPECT_TRUE(taken.empty()) << "a poll takes nothing";
  kb.read_key();
  kb.read_key();
  kb.read_key();
  EXPECT_EQ(taken, (std::vector<uint8_t>{'a', 0, 0x85}));
}

TEST(Keyboard, RemembersHowEachCodeWasLastTyped) {
  pc::Keyboard kb;
  kb.push_extended(0x85);  // F11
  kb.push_ascii('a');
  kb.push_ascii(0x48);     // "H" ...
  kb.push_extended(0x48);  // ... then Up, the same byte
  EXPECT_EQ(kb.typed_extended(0x85), std::optional<bool>(true));
  EXPECT_EQ(kb.typed_extended('a'), std::optional<bool>(false));
  EXPECT_EQ(kb.typed_extended(0x48), std::optional<bool>(true)) << "the last time counts";
  EXPECT_EQ(kb.typed_extended('b'), std::nullopt);
  kb.discard_pending();
  EXPECT_EQ(kb.typed_extended(0x85), std::optional<bool>(true)) << "kept once the codes are gone";
}

TEST(Keyboard, APollOfAnEmptyQueueAnswersNoWithoutBlocking) {
  pc::Keyboard kb;
  EXPECT_FALSE(kb.key_waiting());
}

TEST(Keyboard, AnIdlePollCanWaitForTheNextKeyAndStillAnswerNoKeyOnce) {
  pc::Keyboard kb;
  kb.set_poll_waits_for_key(true);
  const auto start = std::chrono::steady_clock::now();
  std::thread typist([&kb] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    kb.push_ascii('a');
  });
  EXPECT_FALSE(kb.key_waiting()) << "the poll that waited answers no key, so the time is read first";
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30)) << "it waited for the key";
  EXPECT_TRUE(kb.key_waiting());
  EXPECT_EQ(kb.read_key(), 'a');
  typist.join();
}

TEST(Keyboard, AnIdlePollThatWaitsIsWokenBySwitchingOff) {
  pc::Keyboard kb;
  kb.set_poll_waits_for_key(true);
  std::thread closer([&kb] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kb.power_off(4);
  });
  try {
    kb.key_waiting();
    ADD_FAILURE() << "the poll must stop the run";
  } catch (const pc::MachineHalt& halt) {
    EXPECT_EQ(halt.status, 4);
  }
  closer.join();
}

TEST(Keyboard, NoPressIsDroppedWhateverTheBurst) {
  pc::Keyboard kb;
  std::thread typist([&kb] {
    for (int i = 0; i < 50000; ++i) kb.push_ascii(static_cast<uint8_t>('a' + i % 26));
  });
  for (int i = 0; i < 50000; ++i) ASSERT_EQ(kb.read_key(), 'a' + i % 26);
  typist.join();
  EXPECT_EQ(kb.queued(), 0u);
}

TEST(Keyboard, WhenInputEndsTheQueuedKeysComeFirstThenAReadStopsTheRunWithStatus3) {
  pc::Keyboard kb;
  kb.push_ascii('x');
  kb.close_input();
  EXPECT_TRUE(kb.key_waiting());
  EXPECT_EQ(kb.read_key(), 'x');
  try {
    kb.read_key();
    FAIL() << "a read with no key to come must stop the run";
  } catch (const pc::MachineHalt& halt) {
    EXPECT_EQ(halt.status, 3);
  }
}

TEST(Keyboard, PollsOfAnEndedInputAnswerNoKeyWhileTimeRunsThenStopTheRun) {
  pc::VirtualClock clock;
  pc::Keyboard kb;
  kb.set_clock(&clock);
  kb.close_input();
  int polls = 0;
  try {
    for (;;) {
      EXPECT_FALSE(kb.key_waiting());
      ++polls;
    }
  } catch (const pc::MachineHalt& halt) {
    EXPECT_EQ(halt.status, 3);
  }
  EXPECT_GT(polls, 1);
  EXPECT_GE(clock.now_us(), pc::Keyboard::kEndedInputGraceUs);
  EXPECT_LT(clock.now_us(), pc::Keyboard::kEndedInputGraceUs + 20'000);
}

TEST(Keyboard, PowerOffWakesAWaitingReadAndStopsTheRun) {
  pc::Keyboard kb;
  std::thread closer([&kb] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kb.power_off(0);
  });
  try {
    kb.read_key();
    FAIL();
  } catch (const pc::MachineHalt& halt) {
    EXPECT_EQ(halt.status, 0);
  }
  closer.join();
}

}  // namespace
