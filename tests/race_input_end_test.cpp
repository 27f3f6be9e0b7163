// When no key can come any more (a key script or a pipe that has ended), a
// game that can end by itself ends, and one that waits for keys stops with
// status 3: at once for a read, after a bounded time for a race that polls
// with runners short of the distance.
#include <gtest/gtest.h>

#include <string>

#include "pc/keyboard.h"
#include "support/game_fixture.h"
#include "support/process.h"

namespace {

using testing_support::TempDir;

enum class Input { Script, Pipe };

struct EndCase {
  const char* name;
  Input input;
  const char* keys;  // a key script, or the bytes of standard input
  const char* distance;
  int status;
  const char* ends_with;   // the console's last text
  int64_t end_ms;          // virtual time at the end (scripts only), -1 when not checked
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

constexpr int64_t kGraceMs = pc::Keyboard::kEndedInputGraceUs / 1000;

struct InputEnd : ::testing::TestWithParam<EndCase> {};

TEST_P(InputEnd, EndsAsTheGameCan) {
  const EndCase& c = GetParam();
  TempDir dir;
  testing_support::write_game_data(dir);
  if (c.input == Input::Script) {
    testing_support::GameRun run(dir, c.keys, {c.distance});
    EXPECT_EQ(run.status(), c.status);
    const std::string tail = c.ends_with;
    ASSERT_GE(run.output().size(), tail.size()) << run.output();
    EXPECT_EQ(run.output().substr(run.output().size() - tail.size()), tail);
    if (c.end_ms >= 0) {
      EXPECT_GE(run.end_time_ms(), c.end_ms);
      EXPECT_LE(run.end_time_ms(), c.end_ms + 20);
    }
  } else {
    const auto run = testing_support::run_process(
        {MARTELO_BINARY, "--headless", "--no-gus", "--data", dir.path().string(), c.distance}, dir.path(), c.keys);
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::string tail = c.ends_with;
    ASSERT_GE(run.out.size(), tail.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
  }
}

// clang-format off
const EndCase kCases[] = {
    {"NoPlayersAndTheScriptEndsWithTheTitleKey", Input::Script,
     "0 n\n0 0\n0 <Enter>\n0 n\n1000 <Space>\n", "3", 0, "Résultat:\n\n", 1000},
    {"NoPlayersAndThePipeEndsWithTheTitleKey", Input::Pipe, "n0\nn ", "3", 0, "Résultat:\n\n", -1},
    {"EveryoneFinishedWithTheLastKey", Input::Script,
     "0 n\n0 1\n0 <Enter>\n0 a\n0 n\n1000 <Space>\n2500 a\n", "1", 0,
     "No 1/1   time:1   speed:1.000000 hits/sec   rate:1000.000000 ms/hits.\n", 2500},
    {"TheScriptEndsAtAQuestion", Input::Script, "0 n\n", "3",
     3, "Entering Setup...\nHow much players?\n", 0},
    {"TheScriptEndsAtTheTitle", Input::Script, "0 n\n0 1\n0 <Enter>\n0 a\n0 n\n", "3", 3, "Save Setup ? (O/N)\n",
     800},
    {"TheScriptEndsWithARunnerShortOfTheDistance", Input::Script,
     "0 n\n0 1\n0 <Enter>\n0 a\n0 n\n1000 <Space>\n1500 a\n", "3", 3, "Save Setup ? (O/N)\n", 1500 + kGraceMs},
    {"ThePipeEndsWithARunnerShortOfTheDistance", Input::Pipe, "n1\nan a", "3", 3, "Save Setup ? (O/N)\n", -1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, InputEnd, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
