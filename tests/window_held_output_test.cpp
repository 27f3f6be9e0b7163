// What a run says before its frontend is there: held, then sent on in order
// and straight through, or forgotten.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "frontend/window/held_output.h"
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
    machine_.reset();
    held_.reset();
    std::fclose(out_);
    std::fclose(err_);
  }
  // Says `word` as the session (its own stream), on the console and to the host.
  void say(const std::string& word) {
    std::fprintf(held_->out(), "session %s\n", word.c_str());
    machine_->console.write(word + "\n");
    machine_->host_report.say(word);
  }
  std::FILE* out_ = std::tmpfile();
  std::FILE* err_ = std::tmpfile();
  std::unique_ptr<frontend::HeldOutput> held_ = std::make_unique<frontend::HeldOutput>(out_, err_);
  pc::VirtualClock clock_;
  std::unique_ptr<pc::Machine> machine_ = std::make_unique<pc::Machine>(clock_);
};

TEST_F(HeldOutputTest, NothingComesOutUntilReleasedThenAllInOrderAndTheRestStraightThrough) {
  held_->hold(*machine_);
  say("one");
  say("two");
  EXPECT_EQ(contents(out_), "");
  EXPECT_EQ(contents(err_), "");
  held_->release();
  EXPECT_EQ(contents(out_), "session one\none\nsession two\ntwo\n");
  EXPECT_EQ(contents(err_), "martelo: one\nmartelo: two\n");
  say("three");
  EXPECT_EQ(contents(out_), "session one\none\nsession two\ntwo\nsession three\nthree\n");
  EXPECT_EQ(contents(err_), "martelo: one\nmartelo: two\nmartelo: three\n");
}

TEST_F(HeldOutputTest, DroppedOutputNeverComesOutNorWhatFollows) {
  held_->hold(*machine_);
  say("one");
  held_->drop();
  say("two");
  held_->release();
  EXPECT_EQ(contents(out_), "");
  EXPECT_EQ(contents(err_), "");
}

}  // namespace
