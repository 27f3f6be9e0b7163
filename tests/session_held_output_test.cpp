// What a game says before its frontend is there: held, then sent on in
// order and straight through, or forgotten.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frontend/session/held_output.h"
#include "pc/clock.h"
#include "pc/machine.h"

namespace {

// The whole of what was written to a temporary stream.
std::string contents(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  std::string text;
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text += static_cast<char>(c);
  return text;
}

class HeldOutputTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::fclose(out_);
    std::fclose(err_);
  }
  // Says `word` on the console and to the host.
  void say(const std::string& word) {
    machine_.console.write(word + "\n");
    machine_.host_report.say(word);
  }
  pc::VirtualClock clock_;
  pc::Machine machine_{clock_};
  std::FILE* out_ = std::tmpfile();
  std::FILE* err_ = std::tmpfile();
};

TEST_F(HeldOutputTest, NothingComesOutUntilReleasedThenAllInOrderAndTheRestStraightThrough) {
  frontend::HeldOutput held(machine_, out_, err_);
  say("one");
  say("two");
  EXPECT_EQ(contents(out_), "");
  EXPECT_EQ(contents(err_), "");
  held.release();
  EXPECT_EQ(contents(out_), "one\ntwo\n");
  EXPECT_EQ(contents(err_), "martelo: one\nmartelo: two\n");
  say("three");
  EXPECT_EQ(contents(out_), "one\ntwo\nthree\n");
  EXPECT_EQ(contents(err_), "martelo: one\nmartelo: two\nmartelo: three\n");
}

TEST_F(HeldOutputTest, DroppedOutputNeverComesOutNorWhatFollows) {
  frontend::HeldOutput held(machine_, out_, err_);
  say("one");
  held.drop();
  say("two");
  held.release();
  EXPECT_EQ(contents(out_), "");
  EXPECT_EQ(contents(err_), "");
}

TEST_F(HeldOutputTest, TheConsoleWritesToItsStreamAgainOnceTheHoldIsGone) {
  { frontend::HeldOutput held(machine_, out_, err_); }
  machine_.console.write("after\n");
  EXPECT_EQ(contents(out_), "after\n");
}

}  // namespace
