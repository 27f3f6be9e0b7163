// The card's mix (41,160 Hz with 15 voices) to the audio device's rate.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/sound/resampler.h"

namespace frontend {
namespace {

// A source whose left channel counts the frames handed out and whose right
// channel is their negation.
struct CountingSource {
  int64_t next = 0;
  void operator()(int16_t* out, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i, ++next) {
      out[i * 2] = static_cast<int16_t>(next % 30000);
      out[i * 2 + 1] = static_cast<int16_t>(-(next % 30000));
    }
  }
};

TEST(Resampler, TakesExactlyTheSourceFramesOfTheTimeRendered) {
  CountingSource source;
  LinearResampler r([&source](int16_t* out, std::size_t n) { source(out, n); });
  std::vector<int16_t> out(512 * 2);
  // One second at 48 kHz in device-sized blocks, from a source at 41,160 Hz.
  std::size_t done = 0;
  while (done < 48'000) {
    const std::size_t n = std::min<std::size_t>(512, 48'000 - done);
    r.fill(out.data(), n, 41'160, 48'000);
    done += n;
  }
  EXPECT_EQ(r.source_frames(), 41'160u);
  EXPECT_EQ(source.next, 41'160);
}

TEST(Resampler, InterpolatesInAStraightLine) {
  CountingSource source;
  LinearResampler r([&source](int16_t* out, std::size_t n) { source(out, n); });
  // Upsampling by 2: the source ramp 0, 1, 2 ... comes out as a ramp of
  // half steps (truncated), two source frames late (the resampler starts
  // from silence).
  std::vector<int16_t> out(200 * 2);
  r.fill(out.data(), 200, 24'000, 48'000);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i * 2], 0) << i;
  for (int i = 4; i < 200; ++i) {
    EXPECT_EQ(out[i * 2], (i - 4) / 2) << i;
    EXPECT_EQ(out[i * 2 + 1], -((i - 4) / 2)) << i;
  }
}

TEST(Resampler, EqualRatesPassFramesThrough) {
  CountingSource source;
  LinearResampler r([&source](int16_t* out, std::size_t n) { source(out, n); });
  std::vector<int16_t> out(100 * 2);
  r.fill(out.data(), 100, 44'100, 44'100);
  for (int i = 2; i < 100; ++i) EXPECT_EQ(out[i * 2], i - 2) << i;
}

TEST(Resampler, ConstantStaysConstantAcrossBlocksAndRateChanges) {
  LinearResampler r([](int16_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      out[i * 2] = 12'000;
      out[i * 2 + 1] = -32'768;
    }
  });
  std::vector<int16_t> out(300 * 2);
  r.fill(out.data(), 300, 41'160, 48'000);
  for (int i = 3; i < 300; ++i) {  // after the two source frames of silence it starts from
    ASSERT_EQ(out[i * 2], 12'000) << i;
    ASSERT_EQ(out[i * 2 + 1], -32'768) << i;
  }
  // The card goes from 14 to 15 voices (44,100 Hz to 41,160 Hz) mid-stream:
  // no click, no gap.
  for (int rate : {44'100, 41'160, 19'293}) {
    r.fill(out.data(), 300, rate, 48'000);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(out[i * 2], 12'000) << rate << " " << i;
  }
}

TEST(Resampler, ASineKeepsItsPitch) {
  // A 1 kHz tone at 41,160 Hz resampled to 48 kHz crosses zero upwards 1,000
  // times a second.
  int64_t n = 0;
  LinearResampler r([&n](int16_t* out, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i, ++n) {
      const auto v = static_cast<int16_t>(std::lround(10'000 * std::sin(2 * M_PI * 1000.0 * n / 41'160.0)));
      out[i * 2] = v;
      out[i * 2 + 1] = v;
    }
  });
  std::vector<int16_t> out(48'000 * 2);
  r.fill(out.data(), 48'000, 41'160, 48'000);
  int crossings = 0;
  for (int i = 1; i < 48'000; ++i) crossings += out[(i - 1) * 2] < 0 && out[i * 2] >= 0;
  EXPECT_NEAR(crossings, 1000, 1);
}

}  // namespace
}  // namespace frontend
