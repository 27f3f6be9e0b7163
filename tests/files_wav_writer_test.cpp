// The WAV writer for recorded card audio.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "frontend/files/wav_writer.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using frontend::WavWriter;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Little-endian: the byte at `at` is the lowest. The top byte is widened to uint32_t first,
// because shifting an int byte of 0x80 or more left by 24 would overflow int.
uint32_t u32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t u16(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
// The four-character chunk id starting at `at`, such as "RIFF" or "fmt ".
std::string tag(const std::vector<uint8_t>& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

// Each test gets a fresh temporary directory for its files.
class WavWriterTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir;
};

TEST_F(WavWriterTest, HeaderDescribes16BitStereoPcm) {
  const fs::path file = dir / "out.wav";
  WavWriter w;
  std::string error;
  // 41'160 is not a standard rate, so a writer that ignored its argument would fail the rate and
  // bytes-a-second checks.
  ASSERT_TRUE(w.open(file, 41'160, error)) << error;
  const int16_t frames[] = {1, -1, 0x1234, -0x1234, 32767, -32768};
  // The count is in frames, not samples: these six samples are three left/right frames.
  ASSERT_TRUE(w.append(frames, 3, error)) << error;
  ASSERT_TRUE(w.close(error)) << error;
  EXPECT_FALSE(w.is_open());

  const auto b = read_file(file);
  // The 44-byte header plus 3 frames of 4 bytes each.
  ASSERT_EQ(b.size(), 44u + 12u);
  EXPECT_EQ(tag(b, 0), "RIFF");
  // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus 12
  // data bytes.
  EXPECT_EQ(u32(b, 4), 36u + 12u);
  EXPECT_EQ(tag(b, 8), "WAVE");
  EXPECT_EQ(tag(b, 12), "fmt ");
  EXPECT_EQ(u32(b, 16), 16u);
  EXPECT_EQ(u16(b, 20), 1) << "PCM";
  EXPECT_EQ(u16(b, 22), 2) << "channels";
  EXPECT_EQ(u32(b, 24), 41'160u) << "rate";
  EXPECT_EQ(u32(b, 28), 41'160u * 4) << "bytes a second";
  EXPECT_EQ(u16(b, 32), 4) << "block align";
  EXPECT_EQ(u16(b, 34), 16) << "bits";
  EXPECT_EQ(tag(b, 36), "data");
  EXPECT_EQ(u32(b, 40), 12u);
  // Little-endian samples, left first.
  const std::vector<uint8_t> data(b.begin() + 44, b.end());
  // Two's complement, low byte first: -1 is FF FF, -0x1234 is 0xEDCC so CC ED, and -32768 is 00
  // 80.
  const std::vector<uint8_t> want = {0x01, 0x00, 0xFF, 0xFF, 0x34, 0x12, 0xCC, 0xED, 0xFF, 0x7F, 0x00, 0x80};
  EXPECT_EQ(data, want);
}

TEST_F(WavWriterTest, SizesAfterCloseCountEveryAppendedFrame) {
  struct Case {
    std::vector<std::size_t> appends;
    uint32_t frames;
  };
  // No append at all, an append of zero frames, and mixed sizes whose sum is 1000 + 5 + 0 + 64 =
  // 1069 frames.
  const Case cases[] = {{{}, 0}, {{0}, 0}, {{1}, 1}, {{1000, 5, 0, 64}, 1069}, {{4096, 4096, 4096}, 12288}};
  // 4096 stereo frames, enough for the largest single append in the cases.
  std::vector<int16_t> buffer(2 * 4096, 7);
  int n = 0;
  for (const Case& c : cases) {
    const fs::path file = dir / ("sizes" + std::to_string(n++) + ".wav");
    WavWriter w;
    std::string error;
    ASSERT_TRUE(w.open(file, 44'100, error)) << error;
    for (std::size_t frames : c.appends) ASSERT_TRUE(w.append(buffer.data(), frames, error)) << error;
    // The count is already right before close finishes the header.
    EXPECT_EQ(w.frames_written(), c.frames);
    ASSERT_TRUE(w.close(error)) << error;
    const auto b = read_file(file);
    ASSERT_EQ(b.size(), 44u + 4u * c.frames);
    EXPECT_EQ(u32(b, 4), 36u + 4u * c.frames);
    EXPECT_EQ(u32(b, 40), 4u * c.frames);
  }
}

// No close call: leaving the scope must still write the sizes, so the file is 44 + 4 = 48 bytes
// with a data size of 4.
TEST_F(WavWriterTest, DestructorCompletesAnOpenFile) {
  const fs::path file = dir / "dropped.wav";
  {
    WavWriter w;
    std::string error;
    ASSERT_TRUE(w.open(file, 22'050, error)) << error;
    const int16_t frame[] = {5, 6};
    ASSERT_TRUE(w.append(frame, 1, error)) << error;
  }
  const auto b = read_file(file);
  ASSERT_EQ(b.size(), 48u);
  EXPECT_EQ(u32(b, 40), 4u);
}

TEST_F(WavWriterTest, AnUnwritableLocationIsAnError) {
  fs::create_directories(dir / "locked");
  std::ofstream(dir / "plain-file") << "x";
  // A missing parent, a parent that is a regular file, and a path that is the directory itself.
  std::vector<fs::path> places = {dir / "missing" / "out.wav", dir / "plain-file" / "out.wav", dir.path()};
  // A file system that takes no new files, whoever asks.
  if (fs::is_directory("/proc/self")) places.push_back(fs::path("/proc/self") / "out.wav");
  // Permissions bind only a user without override rights.
  if (::geteuid() != 0) {
    // Read and search but no write, so no new file can be made inside.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    places.push_back(dir / "locked" / "out.wav");
  }
  for (const fs::path& place : places) {
    WavWriter w;
    std::string error;
    EXPECT_FALSE(w.open(place, 44'100, error)) << place;
    // The error must name the path that failed.
    EXPECT_NE(error.find(place.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::is_regular_file(place)) << place;
    EXPECT_FALSE(w.is_open());
    const int16_t frame[] = {0, 0};
    // A writer whose open failed takes no frames.
    EXPECT_FALSE(w.append(frame, 1, error));
  }
}

TEST_F(WavWriterTest, RefusesBadRatesAndASecondOpen) {
  WavWriter w;
  std::string error;
  // A zero rate is refused before any file is created.
  EXPECT_FALSE(w.open(dir / "zero.wav", 0, error));
  EXPECT_FALSE(fs::exists(dir / "zero.wav"));
  ASSERT_TRUE(w.open(dir / "a.wav", 44'100, error)) << error;
  // A second open while a file is open is refused.
  EXPECT_FALSE(w.open(dir / "b.wav", 44'100, error));
  EXPECT_TRUE(w.close(error)) << error;
  EXPECT_FALSE(w.close(error)) << "nothing left to close";
}

// The file size limit of the process stands in for a full disk.
class FileSizeLimit {
 public:
  // Saves the current limits and lowers only the soft limit. Ignoring SIGXFSZ is what keeps the
  // process alive when a write crosses the limit.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);  // a refused write then fails with EFBIG
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Puts back the limit and the signal handler saved by the constructor.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

// 4 appends of 65536 frames are 1 MiB against a 64 KiB limit. The failure may show in an append
// or, if writes are buffered, only at close; either way the older file must keep its text and stay
// the only entry in the directory.
TEST_F(WavWriterTest, AFailedWriteIsReportedAndLeavesTheOldFileAsItWas) {
  const fs::path file = dir / "full.wav";
  std::ofstream(file) << "an older recording";
  std::vector<int16_t> buffer(2 * 65536, 1);
  WavWriter w;
  std::string error;
  bool appended_all = true;
  {
    FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(w.open(file, 44'100, error)) << error;
    // Stops at the first append that fails.
    for (int i = 0; i < 4 && appended_all; ++i) appended_all = w.append(buffer.data(), 65536, error);
    if (appended_all) {
      EXPECT_FALSE(w.close(error)) << "the data never reached the disk";
    } else {
      EXPECT_FALSE(error.empty());
      EXPECT_FALSE(w.append(buffer.data(), 1, error)) << "a failed stream takes no more frames";
      EXPECT_FALSE(w.close(error));
    }
  }
  // Whichever call failed last left an error naming the file.
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_FALSE(w.is_open());
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an older recording");
  // Exactly one entry: the older file, with nothing half-written beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1) << "a part left behind";
}

}  // namespace
