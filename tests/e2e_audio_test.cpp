// A headless race recorded with --audio-out: the step sounds and the finish
// sounds are in the recording at the moments the runners moved and finished.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

struct Pcm {
  int rate_hz = 0;
  int channels = 0;
  int bits = 0;
  std::vector<double> left;  // samples of the first channel, signed
};

std::optional<Pcm> read_wav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto u16 = [&b](std::size_t at) { return b[at] | b[at + 1] << 8; };
  auto u32 = [&b](std::size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return std::nullopt;
  Pcm pcm;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = u32(at + 4);
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      pcm.channels = u16(at + 10);
      pcm.rate_hz = static_cast<int>(u32(at + 12));
      pcm.bits = u16(at + 22);
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      const std::size_t frame = static_cast<std::size_t>(pcm.channels) * pcm.bits / 8;
      for (std::size_t p = at + 8; p + frame <= at + 8 + size && p + frame <= b.size(); p += frame) {
        pcm.left.push_back(pcm.bits == 8 ? b[p] - 128.0 : static_cast<int16_t>(u16(p)));
      }
    }
    at += 8 + size + (size & 1);
  }
  return pcm;
}

// A sample as the card plays it: it moves rate x 11 / 441 / 1024 sample
// positions each output frame, between neighbours taken linearly.
std::vector<double> as_played(const Pcm& sample) {
  const double step = (sample.rate_hz * 11 / 441) / 1024.0;
  std::vector<double> out;
  for (double pos = 0; pos + 1 < sample.left.size(); pos += step) {
    const auto i = static_cast<std::size_t>(pos);
    const double f = pos - i;
    out.push_back(sample.left[i] * (1 - f) + sample.left[i + 1] * f);
  }
  return out;
}

// How alike `expected` is to the recording from frame `start` on, over
// frames [from, to) of `expected`.
double correlation(const std::vector<double>& recording, std::size_t start, const std::vector<double>& expected,
                   std::size_t from, std::size_t to) {
  double sxy = 0, sxx = 0, syy = 0, sx = 0, sy = 0;
  const double n = static_cast<double>(to - from);
  for (std::size_t i = from; i < to; ++i) {
    const double x = recording.at(start + i);
    const double y = expected.at(i);
    sx += x;
    sy += y;
    sxy += x * y;
    sxx += x * x;
    syy += y * y;
  }
  const double cov = sxy - sx * sy / n;
  return cov / std::sqrt((sxx - sx * sx / n) * (syy - sy * sy / n));
}

bool silent(const std::vector<double>& recording, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < recording.size(); ++i) {
    if (recording[i] != 0) return false;
  }
  return true;
}

TEST(RecordedRace, HoldsTheStepAndFinishSoundsWhereTheRunnersMovedAndFinished) {
  TempDir dir;
  // Two players, distance 3. Runner a moves at 2, 3 and 4 s and wins at 4 s;
  // runner l moves at 6, 7 and 8 s and finishes second at 8 s.
  dir.write_text("keys.txt",
                 "0 n\n0 2\n0 <Enter>\n0 a\n0 l\n0 n\n1000 <Space>\n"
                 "2000 a\n3000 a\n4000 a\n6000 l\n7000 l\n8000 l\n");
  const auto run = testing_support::run_process(
      {MARTELO_BINARY, "--keys", "keys.txt", "--audio-out", "race.wav", "--data", MARTELO_DATA_DIR, "3"},
      dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_NE(run.out.find("Found a gus...\n"), std::string::npos);

  const auto recording = read_wav(dir / "race.wav");
  ASSERT_TRUE(recording);
  ASSERT_EQ(recording->rate_hz, 41160);
  ASSERT_EQ(recording->channels, 2);
  ASSERT_EQ(recording->bits, 16);
  const std::vector<double>& rec = recording->left;

  std::map<std::string, std::vector<double>> played;
  for (const char* name : {"AH.wav", "HAN.wav", "premier.wav", "BEUARG.wav"}) {
    const auto sample = read_wav(std::filesystem::path(MARTELO_DATA_DIR) / name);
    ASSERT_TRUE(sample) << name;
    played[name] = as_played(*sample);
  }
  auto frame_at = [&](int ms) { return static_cast<std::size_t>(static_cast<int64_t>(ms) * 41160 / 1000); };

  // Nothing sounds before the first step.
  EXPECT_TRUE(silent(rec, 0, frame_at(2000)));

  // The steps: the sample of the frame the runner was drawn with, from the
  // moment of the key press, to the frame.
  struct Step {
    int ms;
    const char* sample;
  };
  for (const Step& step : {Step{2000, "AH.wav"}, Step{3000, "HAN.wav"}, Step{6000, "AH.wav"}, Step{7000, "HAN.wav"}}) {
    const std::vector<double>& s = played[step.sample];
    std::optional<std::size_t> onset;
    for (std::size_t i = frame_at(step.ms); i < frame_at(step.ms + 20); ++i) {
      if (rec.at(i) != 0) {
        onset = i;
        break;
      }
    }
    ASSERT_TRUE(onset) << "no sound at " << step.ms << " ms";
    std::size_t quiet_start = 0;
    while (s.at(quiet_start) == 0) ++quiet_start;
    EXPECT_EQ(*onset, frame_at(step.ms) + quiet_start) << step.ms;
    EXPECT_GT(correlation(rec, frame_at(step.ms), s, 0, s.size()), 0.999) << step.sample << " at " << step.ms;
  }

  // The finishes: after the step sound of the last hit has died away, the
  // winner's sound at 4 s and the later finisher's at 8 s.
  struct Finish {
    int ms;
    const char* sample;
  };
  for (const Finish& f : {Finish{4000, "premier.wav"}, Finish{8000, "BEUARG.wav"}}) {
    const std::vector<double>& s = played[f.sample];
    const std::size_t after_step = played["AH.wav"].size() + 1;
    EXPECT_GT(correlation(rec, frame_at(f.ms), s, after_step, s.size()), 0.999) << f.sample;
  }

  // The recording goes on until the last sound has ended, then stops.
  const std::size_t end_of_groan = frame_at(8000) + played["BEUARG.wav"].size();
  EXPECT_GE(rec.size(), end_of_groan);
  EXPECT_LE(rec.size(), end_of_groan + 2048);
}

TEST(RecordedRace, WithoutACardThereIsNothingToRecord) {
  TempDir dir;
  dir.write_text("keys.txt", "0 <Esc>\n");
  const auto run = testing_support::run_process(
      {MARTELO_BINARY, "--keys", "keys.txt", "--no-gus", "--audio-out", "race.wav", "--data", MARTELO_DATA_DIR},
      dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--audio-out needs a sound card"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "race.wav"));
}

}  // namespace
