// The BIOS keyboard queue.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pc/clock.h"
#include "pc/halt.h"
#include "pc/keyboard.h"

namespace {

// One press, the codes the game reads for it, how each of them is told to a
// listener (true: an extended key's scan code), and what the keyboard then
// knows of how its code was typed.
struct PushCase {
  // Test name, made only of letters, digits and underscores by the instantiation's name function.
  const char* name;
  // The press handed to push(); its length() must equal the size of codes.
  pc::KeyCode key;
  // Bytes read_key() returns for the press, in order; an extended key gives 0 and then its scan
  // code.
  std::vector<uint8_t> codes;
  // One flag per entry of codes, the second argument the on_key_taken listener receives for that
  // byte.
  std::vector<bool> scan_codes;
  // What typed_extended(key.code()) answers once the codes are taken; nullopt where the keyboard
  // records nothing for that byte.
  std::optional<bool> typed_extended;
};

// Scan codes 0x48 and 0x03 appear both as extended keys and as characters, so a test can tell the
// two kinds of press apart by more than the byte.
const PushCase kPushCases[] = {
    {"letter", pc::KeyCode::character('a'), {'a'}, {false}, false},
    {"esc", pc::KeyCode::character(27), {27}, {false}, false},
    {"code page 437 character", pc::KeyCode::character(0x82), {0x82}, {false}, false},
    {"up", pc::KeyCode::extended(0x48), {0, 0x48}, {false, true}, true},
    {"f11", pc::KeyCode::extended(0x85), {0, 0x85}, {false, true}, true},
    {"ctrl 2, scan code 3", pc::KeyCode::extended(0x03), {0, 0x03}, {false, true}, true},
    {"buzzer", pc::KeyCode::extended(0xB0), {0, 0xB0}, {false, true}, true},
    {"character 48h, not Up", pc::KeyCode::character(0x48), {0x48}, {false}, false},
    // A lone 0 is no extended key: what follows it is told as a character;
    // no key gives it, and it is taken for an extended key's first half.
    {"nul character", pc::KeyCode::character(0), {0}, {false}, std::nullopt},
};

class KeyboardPush : public ::testing::TestWithParam<PushCase> {};

// Pushes one press and a trailing 'z', reads back only the case's bytes, then checks the reads,
// the listener's bytes and flags, the 'z', and the recorded kind of press.
TEST_P(KeyboardPush, QueuesTheCodesTheGameReads) {
  const PushCase& c = GetParam();
  EXPECT_EQ(c.key.length(), static_cast<int>(c.codes.size()));
  pc::Keyboard kb;
  std::vector<uint8_t> taken;
  std::vector<bool> scan_codes;
  kb.on_key_taken([&](uint8_t code, bool scan_code) {
    taken.push_back(code);
    scan_codes.push_back(scan_code);
  });
  kb.push(c.key);
  kb.push(pc::KeyCode::character('z'));  // the next press starts afresh
  // queued() counts bytes, not presses: an extended key plus 'z' makes 3.
  ASSERT_EQ(kb.queued(), c.codes.size() + 1);
  std::vector<uint8_t> read;
  while (kb.queued() > 1) read.push_back(kb.read_key());
  EXPECT_EQ(read, c.codes);
  EXPECT_EQ(taken, c.codes);
  EXPECT_EQ(scan_codes, c.scan_codes);
  EXPECT_EQ(kb.read_key(), 'z');
  // For the nul case this shows that the byte after a lone 0 is still told as a character, not as
  // a scan code.
  EXPECT_FALSE(scan_codes.back());
  EXPECT_EQ(kb.typed_extended(c.key.code()), c.typed_extended);
}

// Parameter names may hold only alphanumerics and underscores, so "ctrl 2, scan code 3" becomes
// "ctrl_2__scan_code_3".
INSTANTIATE_TEST_SUITE_P(Table, KeyboardPush, ::testing::ValuesIn(kPushCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    // The cast avoids passing a negative char to std::isalnum, which is undefined.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

TEST(Keyboard, DeliversPressesInOrder) {
  pc::Keyboard kb;
  kb.push(pc::KeyCode::character('a'));
  kb.push(pc::KeyCode::extended(0x48));
  kb.push(pc::KeyCode::character(27));
  EXPECT_TRUE(kb.key_waiting());
  EXPECT_EQ(kb.read_key(), 'a');
  // The extended Up arrives as two reads, 0 and then 0x48, between the presses around it.
  EXPECT_EQ(kb.read_key(), 0);
  EXPECT_EQ(kb.read_key(), 0x48);
  EXPECT_EQ(kb.read_key(), 27);
}

TEST(Keyboard, TellsEveryTakenCodeOnceAndOnlyWhenTaken) {
  pc::Keyboard kb;
  std::vector<uint8_t> taken;
  kb.on_key_taken([&](uint8_t code, bool) {
    taken.push_back(code);
    // 'a', 0 and 0x85 make 3 queued bytes; when the first is told, 2 must remain, so the listener
    // runs only after its byte has left the queue.
    EXPECT_EQ(kb.queued(), 3u - taken.size()) << "told after the code left the queue";
  });
  kb.push(pc::KeyCode::character('a'));
  kb.push(pc::KeyCode::extended(0x85));
  EXPECT_TRUE(kb.key_waiting());
  EXPECT_TRUE(taken.empty()) << "a poll takes nothing";
  kb.read_key();
  kb.read_key();
  kb.read_key();
  EXPECT_EQ(taken, (std::vector<uint8_t>{'a', 0, 0x85}));
}

TEST(Keyboard, RemembersHowEachCodeWasLastTyped) {
  pc::Keyboard kb;
  kb.push(pc::KeyCode::extended(0x85));  // F11
  kb.push(pc::KeyCode::character('a'));
  kb.push(pc::KeyCode::character(0x48));  // "H" ...
  kb.push(pc::KeyCode::extended(0x48));   // ... then Up, the same byte
  kb.push(pc::KeyCode::character('b'));
  EXPECT_EQ(kb.typed_extended(0x85), std::nullopt) << "known once the game takes it";
  // Six bytes: F11 (2), 'a', 'H', Up (2), leaving 'b' queued.
  for (int i = 0; i < 6; ++i) kb.read_key();
  EXPECT_EQ(kb.typed_extended(0x85), std::optional<bool>(true));
  EXPECT_EQ(kb.typed_extended('a'), std::optional<bool>(false));
  EXPECT_EQ(kb.typed_extended(0x48), std::optional<bool>(true)) << "the last time counts";
  EXPECT_EQ(kb.typed_extended(0), std::nullopt) << "an extended key's 0 is no character";
  // Drops the queued 'b' without telling it as taken.
  kb.discard_pending();
  EXPECT_EQ(kb.typed_extended('b'), std::nullopt) << "discarded, never taken";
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
    kb.push(pc::KeyCode::character('a'));
  });
  // With poll waiting switched on, the first idle poll blocks until the typist's push, yet still
  // answers false; only the next poll answers true.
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
    // ADD_FAILURE, unlike FAIL, does not return, so closer.join() still runs before the joinable
    // thread is destroyed.
    ADD_FAILURE() << "the poll must stop the run";
  } catch (const pc::MachineHalt& halt) {
    EXPECT_EQ(halt.status, 4);
  }
  closer.join();
}

TEST(Keyboard, NoPressIsDroppedWhateverTheBurst) {
  pc::Keyboard kb;
  // Pushes race the reads on another thread; 50000 presses cycle through 'a' to 'z'.
  std::thread typist([&kb] {
    for (int i = 0; i < 50000; ++i) kb.push(pc::KeyCode::character(static_cast<uint8_t>('a' + i % 26)));
  });
  for (int i = 0; i < 50000; ++i) ASSERT_EQ(kb.read_key(), 'a' + i % 26);
  typist.join();
  EXPECT_EQ(kb.queued(), 0u);
}

TEST(Keyboard, WhenInputEndsTheQueuedKeysComeFirstThenAReadStopsTheRunWithStatus3) {
  pc::Keyboard kb;
  kb.push(pc::KeyCode::character('x'));
  kb.close_input();
  EXPECT_TRUE(kb.key_waiting());
  EXPECT_EQ(kb.read_key(), 'x');
  try {
    // The queue is empty and input is closed, so the read throws MachineHalt instead of waiting.
    kb.read_key();
    FAIL() << "a read with no key to come must stop the run";
  } catch (const pc::MachineHalt& halt) {
    EXPECT_EQ(halt.status, 3);
  }
}

// Only the keyboard's polls move the virtual clock here; they answer false until
// kEndedInputGraceUs of virtual time has passed, then halt with status 3, within 20 ms of the
// grace.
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

// The read blocks on an empty open queue until power_off(0) from another thread wakes it with a
// halt carrying status 0.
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
