// The keyboard tells when the game has answered the keys it took (the first
// time it comes back and finds none waiting) and when it waits for a key.
#include <gtest/gtest.h>

#include "pc/keyboard.h"
#include "support/no_keys.h"

namespace {

struct Answered : ::testing::Test {
  Answered() {
    keyboard.set_feed(&feed);
    keyboard.on_answered([this] { ++told; });
  }
  testing_support::NoKeys feed;
  pc::Keyboard keyboard;
  int told = 0;
};

TEST_F(Answered, OnceWhenThePollAfterTakenKeysFindsNone) {
  keyboard.push(pc::KeyCode::character('a'));
  keyboard.push(pc::KeyCode::extended(0x48));
  EXPECT_TRUE(keyboard.key_waiting());
  EXPECT_EQ(keyboard.read_key(), 'a');
  EXPECT_EQ(keyboard.read_key(), 0);
  EXPECT_EQ(told, 0) << "a key is still waiting: the game has not answered yet";
  EXPECT_EQ(keyboard.read_key(), 0x48);
  EXPECT_FALSE(keyboard.key_waiting());
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(keyboard.key_waiting());
  EXPECT_EQ(told, 1) << "no key was taken since";
}

TEST_F(Answered, NotByPollsWhenNoKeyWasTaken) {
  EXPECT_FALSE(keyboard.key_waiting());
  keyboard.push(pc::KeyCode::character('x'));
  EXPECT_TRUE(keyboard.key_waiting());
  EXPECT_EQ(told, 0);
}

TEST_F(Answered, OnceAReadWaitsEvenWithNoKeyTakenBefore) {
  struct TwoLater final : pc::KeyFeed {
    int calls = 0;
    void on_empty(pc::Keyboard& kb, bool waiting) override {
      if (waiting && ++calls == 2) kb.push(pc::KeyCode::character('k'));  // the first wait brings nothing
    }
  } later;
  keyboard.set_feed(&later);
  EXPECT_EQ(keyboard.read_key(), 'k');
  EXPECT_EQ(later.calls, 2);
  EXPECT_EQ(told, 1) << "told once for the read, however long it waits";
}

TEST_F(Answered, WhenAWaitingReadFindsNone) {
  struct OneLater final : pc::KeyFeed {
    void on_empty(pc::Keyboard& kb, bool waiting) override {
      if (waiting) kb.push(pc::KeyCode::character('z'));
    }
  } later;
  keyboard.set_feed(&later);
  keyboard.push(pc::KeyCode::character('y'));
  EXPECT_EQ(keyboard.read_key(), 'y');
  EXPECT_EQ(keyboard.read_key(), 'z');  // found none first: 'y' was answered
  EXPECT_EQ(told, 1);
}

}  // namespace
