// The loudest moment of a 20-player race, recorded with --audio-out: the
// steps of the runners still running, the winner's fanfare and the groans
// of the later finishers all sound together, and the card's sum stays
// below its full scale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// The loudest 16-bit sample of a WAV file's data, both channels.
int wav_peak(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto u32 = [&b](std::size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
  int loudest = -1;
  for (std::size_t at = 12; at + 8 <= b.size(); at += 8 + u32(at + 4) + (u32(at + 4) & 1)) {
    if (std::memcmp(b.data() + at, "data", 4) != 0) continue;
    for (std::size_t p = at + 8; p + 2 <= at + 8 + u32(at + 4) && p + 2 <= b.size(); p += 2) {
      loudest = std::max(loudest, std::abs(static_cast<int16_t>(b[p] | b[p + 1] << 8)));
    }
  }
  return loudest;
}

TEST(RecordedRace, TwentyPlayersFinishingTogetherStayBelowFullScale) {
  // Twenty players (a to t), 5 hits; one round of presses every 260 ms, so
  // the finishes come 13 ms apart while the others still step.
  const std::string keys = "abcdefghijklmnopqrst";
  std::string script = "0 n\n0 2\n0 0\n0 <Enter>\n";
  for (const char k : keys) script += std::string("0 ") + k + "\n";
  script += "0 n\n1000 <Space>\n";
  int ms = 1100;
  for (int round = 0; round < 5; ++round) {
    for (const char k : keys) {
      script += std::to_string(ms) + " " + k + "\n";
      ms += 13;
    }
  }
  TempDir dir;
  dir.write_text("keys.txt", script);
  const auto run = testing_support::run_process(
      {MARTELO_BINARY, "--keys", "keys.txt", "--audio-out", "race.wav", "--data", MARTELO_DATA_DIR, "5"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_NE(run.out.find("No 20/20"), std::string::npos) << run.out;

  const int peak = wav_peak(dir / "race.wav");
  EXPECT_GT(peak, 6000) << "the race is heard";
  EXPECT_LT(peak, 32767 * 9 / 10) << "a margin below full scale";
}

}  // namespace
