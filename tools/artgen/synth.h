// Sound synthesis in integers: oscillators on 32-bit phase accumulators,
// two-pole formant resonators, piecewise-linear envelopes and contours, and
// the final scaling to 8-bit unsigned samples.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace artgen {

constexpr int32_t kRateHz = 22050;
// Signals are int32 with this as the nominal full scale before mixing.
constexpr int32_t kUnit = 1 << 16;

using Signal = std::vector<int32_t>;

constexpr int32_t ms_to_samples(int32_t ms) { return static_cast<int32_t>(int64_t{ms} * kRateHz / 1000); }

// Phase step per sample of a tone of `freq_mhz` millihertz.
uint32_t phase_step(int64_t freq_mhz);

// A value that changes straight from one point to the next: (time in ms,
// value). Before the first point it holds the first value, after the last the
// last.
class Contour {
 public:
  struct Point {
    int32_t ms;
    int64_t value;
  };
  Contour(std::initializer_list<Point> points) : points_(points) {}
  int64_t at_sample(int32_t n) const;

 private:
  std::vector<Point> points_;
};

// Two-pole resonator (one formant): unity gain at 0 Hz, a peak at the
// formant frequency whose width is the bandwidth.
class Resonator {
 public:
  void tune(int32_t freq_hz, int32_t bandwidth_hz);
  int32_t tick(int32_t x);

 private:
  int64_t a_ = 0, b_ = 0, c_ = 0;  // Q30
  int64_t y1_ = 0, y2_ = 0;
};

// A band-limited buzz (sum of harmonics falling as 1/n) at `phase`, the
// voice's glottal source with the lips' radiation; harmonics up to `top_hz`.
int32_t buzz(uint32_t phase, uint32_t step, int32_t top_hz);

// Scales `s` so that its loudest sample reaches `peak` (out of 127) and
// turns it into 8-bit unsigned samples (128 is silence).
std::vector<uint8_t> to_unsigned8(const Signal& s, int32_t peak);

}  // namespace artgen
