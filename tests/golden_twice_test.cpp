// Each golden run (tests/golden/*) played twice in this one process by the
// headless frontend: both runs must print the stored console text, end with
// the stored status and leave the stored final picture, and record the same
// sound. A game global that game::reset_globals() forgets carries the first
// run into the second, which then differs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/headless/headless.h"
#include "frontend/session/native_extras.h"
#include "frontend/session/options.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::InDirectory;
using testing_support::TempDir;

const fs::path kGoldenDir = fs::path(MARTELO_SOURCE_DIR) / "tests" / "golden";

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pixels of a PNG file as RGB bytes; empty when there is no such picture.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  bool operator==(const Picture&) const = default;
};

Picture read_png(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    picture = {static_cast<int>(image.width), static_cast<int>(image.height), std::move(rgb)};
  }
  png_image_free(&image);
  return picture;
}

// What one run left: its standard output, status, final picture and sound.
struct RunResult {
  std::string console;
  int status = -1;
  Picture picture;
  std::string audio;
};

// Standard output goes to `file` while this lives.
class StdoutToFile {
 public:
  explicit StdoutToFile(const fs::path& file) {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  ~StdoutToFile() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  StdoutToFile(const StdoutToFile&) = delete;
  StdoutToFile& operator=(const StdoutToFile&) = delete;

 private:
  int saved_ = -1;
};

// The case as run_case.sh plays it: its key script, its args, its setup file
// in a fresh current directory; the picture and the sound saved there.
RunResult play_case(const fs::path& case_dir) {
  TempDir work;
  if (fs::exists(case_dir / "setup.mrt")) fs::copy_file(case_dir / "setup.mrt", work / "setup.mrt");
  std::vector<std::string> args = {"martelo",      "--headless",           "--keys", (case_dir / "keys").string(),
                                   "--screenshot", work.file("final.png"), "--data", MARTELO_DATA_DIR};
  std::vector<std::string> case_args;
  std::istringstream words(read_file(case_dir / "args"));
  for (std::string word; words >> word;) case_args.push_back(word);
  // A PC without a card has no sound to record.
  if (std::find(case_args.begin(), case_args.end(), "--no-gus") == case_args.end()) {
    args.insert(args.end(), {"--audio-out", work.file("audio.wav")});
  }
  args.insert(args.end(), case_args.begin(), case_args.end());

  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  const frontend::ParsedCommandLine cmd = frontend::parse_command_line(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(cmd.action, frontend::ParsedCommandLine::Action::Run) << cmd.error;

  RunResult run;
  {
    const InDirectory in_work(work.path());
    const StdoutToFile out(work / "console.txt");
    run.status = frontend::run_headless(cmd.options, frontend::native_extras());
  }
  run.console = read_file(work / "console.txt");
  run.picture = read_png(work / "final.png");
  run.audio = read_file(work / "audio.wav");
  return run;
}

std::vector<std::string> golden_cases() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kGoldenDir)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenTwice : public testing::TestWithParam<std::string> {};

TEST_P(GoldenTwice, BothRunsGiveTheStoredResults) {
  const fs::path case_dir = kGoldenDir / GetParam();
  const std::string console = read_file(case_dir / "expected" / "console.txt");
  const int status = std::stoi(read_file(case_dir / "expected" / "status"));
  const Picture picture = read_png(case_dir / "expected" / "final.png");
  ASSERT_FALSE(console.empty());
  ASSERT_FALSE(picture.rgb.empty()) << "no stored picture";

  const RunResult first = play_case(case_dir);
  const RunResult second = play_case(case_dir);
  for (const RunResult* run : {&first, &second}) {
    SCOPED_TRACE(run == &first ? "first run" : "second run");
    EXPECT_EQ(run->console, console);
    EXPECT_EQ(run->status, status);
    EXPECT_TRUE(run->picture == picture) << "the final picture differs from the stored one";
  }
  EXPECT_TRUE(first.audio == second.audio) << "the two runs recorded different sounds";
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenTwice, testing::ValuesIn(golden_cases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
