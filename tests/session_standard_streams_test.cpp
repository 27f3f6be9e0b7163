// The program started with standard input, output or error closed: its own
// files and pipes never take descriptors 0 to 2, so it neither reads its own
// pipe as the keyboard nor prints into its files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/process.h"

namespace {

using testing_support::TempDir;

struct ClosedCase {
  const char* name;
  std::vector<int> closed;
  const char* input;
  int status;
  const char* setup;  // setup.mrt afterwards; "" when none
};

void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

struct ClosedStream : ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedStream, TheRunEndsAsWithAnEmptyOne) {
  const ClosedCase& c = GetParam();
  TempDir dir;
  testing_support::write_game_data(dir);
  const auto run = testing_support::run_process(
      {MARTELO_BINARY, "--headless", "--no-gus", "--data", dir.path().string(), "3"}, dir.path(), c.input, c.closed,
      20);
  EXPECT_EQ(run.status, c.status) << run.err;
  const std::vector<uint8_t> setup = dir.read("setup.mrt");
  EXPECT_EQ(std::string(setup.begin(), setup.end()), c.setup);
}

// clang-format off
const ClosedCase kCases[] = {
    // No keys at all: the first question cannot be answered.
    {"Input", {0}, "", 3, ""},
    // No players, saved, then the title key: the race ends by itself.
    {"Output", {1}, "n0\no ", 0, "0"},
    {"Error", {2}, "n0\no ", 0, "0"},
    {"OutputAndError", {1, 2}, "n0\no ", 0, "0"},
    {"All", {0, 1, 2}, "", 3, ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Descriptors, ClosedStream, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
