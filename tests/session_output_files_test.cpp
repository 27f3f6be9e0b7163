// What a run saves for its user (--screenshot, --audio-out, --chart) replaces the old
// file only once written whole: on a full disk the old file stays as it was,
// no part of a new one is left, and the run ends with a status of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/exit_status.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

struct OutputCase {
  const char* name;
  const char* option;
  const char* file;
  long file_size_limit;  // 0: room enough
  int status;
  const char* starts_with;  // what the file holds afterwards
  const char* message;      // found in standard error; "" when nothing is said
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kOld = "the old file";
// One player, a race of one hit.
constexpr const char* kRace = "0 n\n0 1\n0 <Enter>\n0 a\n0 n\n1000 <Space>\n2000 a\n";

struct OutputFile : ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputFile, IsReplacedOnlyWhenWrittenWhole) {
  const OutputCase& c = GetParam();
  TempDir dir;
  dir.write_text("keys", kRace);
  dir.write_text(c.file, kOld);
  const auto run = testing_support::run_process(
      {MARTELO_BINARY, "--keys", "keys", "--data", MARTELO_DATA_DIR, c.option, c.file, "1"}, dir.path(), "", {}, 60,
      c.file_size_limit);
  EXPECT_EQ(run.status, c.status) << run.err;
  const std::vector<uint8_t> bytes = dir.read(c.file);
  const std::string held(bytes.begin(), bytes.end());
  EXPECT_EQ(held.substr(0, std::string(c.starts_with).size()), c.starts_with);
  if (std::string(c.message).empty()) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {c.file, "keys"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected) << "a part of a file left behind";
}

// clang-format off
const OutputCase kCases[] = {
    {"Screenshot", "--screenshot", "shot.png", 0, pc::exit_status::kOk, "\x89PNG", ""},
    {"Recording", "--audio-out", "race.wav", 0, pc::exit_status::kOk, "RIFF", ""},
    {"ScreenshotOnAFullDisk", "--screenshot", "shot.png", 4096, pc::exit_status::kOutputNotSaved, kOld,
     "martelo: screenshot not saved: cannot write "},
    {"RecordingOnAFullDisk", "--audio-out", "race.wav", 4096, pc::exit_status::kOutputNotSaved, kOld,
     "martelo: the sound was not recorded: cannot write "},
    {"Chart", "--chart", "race.png", 0, pc::exit_status::kOk, "\x89PNG", ""},
    // The system's cause, not cairo's "error while writing to output stream".
    {"ChartOnAFullDisk", "--chart", "race.png", 4096, pc::exit_status::kOutputNotSaved, kOld,
     "martelo: cannot write race.png: File too large\n"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, OutputFile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A race whose chart cannot be written (a device that is always full) is
// told with the system's cause, and the run ends with a status of its own.
TEST(RaceRecord, NotWrittenEndsTheRunWithItsOwnStatus) {
  TempDir dir;
  dir.write_text("keys", kRace);
  const auto run = testing_support::run_process(
      {MARTELO_BINARY, "--keys", "keys", "--data", MARTELO_DATA_DIR, "--chart", "/dev/full", "1"}, dir.path());
  EXPECT_EQ(run.status, pc::exit_status::kOutputNotSaved) << run.err;
  EXPECT_EQ(run.err, "martelo: cannot write /dev/full: No space left on device\n");
}

struct ConsoleCase {
  const char* name;
  std::vector<std::string> options;
  const char* results;  // "Résultat" as it stands on standard output
  const char* never;
};

void PrintTo(const ConsoleCase& c, std::ostream* os) { *os << c.name; }

struct ConsoleCopy : ::testing::TestWithParam<ConsoleCase> {};

// The console's copy on standard output: UTF-8, or the game's own code page
// 437 bytes with --cp437.
TEST_P(ConsoleCopy, IsInTheAskedEncoding) {
  const ConsoleCase& c = GetParam();
  TempDir dir;
  dir.write_text("keys", kRace);
  std::vector<std::string> args = {MARTELO_BINARY, "--keys", "keys", "--data", MARTELO_DATA_DIR, "--no-gus"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.push_back("1");
  const auto run = testing_support::run_process(args, dir.path());
  EXPECT_EQ(run.status, pc::exit_status::kOk) << run.err;
  EXPECT_NE(run.out.find(c.results), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(c.never), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Encodings, ConsoleCopy,
                         ::testing::Values(ConsoleCase{"Utf8", {}, "R\xC3\xA9sultat", "R\x82sultat"},
                                           ConsoleCase{"Cp437", {"--cp437"}, "R\x82sultat", "R\xC3\xA9sultat"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
