/*
 * Fixed-point building blocks for the synthesised sounds: oscillator phase steps, piecewise-linear
 * contours, a two-pole formant resonator, a harmonic buzz, and scaling to 8-bit unsigned samples.
 */
#include "synth.h"

#include <algorithm>
#include <cstdlib>

#include "fixed_math.h"

namespace artgen {

uint32_t phase_step(int64_t freq_mhz) {
  // A full turn is 2^32, so this is the fraction of a turn advanced per sample.
  return static_cast<uint32_t>((freq_mhz << 32) / (int64_t{kRateHz} * 1000));
}

int64_t Contour::at_sample(int32_t n) const {
  const int64_t t_us = int64_t{n} * 1000000 / kRateHz;  // microseconds
  if (points_.empty()) return 0;
  if (t_us <= int64_t{points_.front().ms} * 1000) return points_.front().value;
  for (size_t i = 1; i < points_.size(); ++i) {
    const int64_t t1 = int64_t{points_[i].ms} * 1000;
    if (t_us <= t1) {
      const int64_t t0 = int64_t{points_[i - 1].ms} * 1000;
      const int64_t v0 = points_[i - 1].value;
      const int64_t v1 = points_[i].value;
      // Earlier points already caught t_us <= t0, so t1 > t0 here and repeated times never divide
      // by zero; {0,0},{6,65536} at 3 ms gives 32768.
      return v0 + div_round((v1 - v0) * (t_us - t0), t1 - t0);
    }
  }
  return points_.back().value;
}

void Resonator::tune(int32_t freq_hz, int32_t bandwidth_hz) {
  const int64_t r = exp_neg_q30(kPiQ30 * bandwidth_hz / kRateHz);
  const uint32_t theta = static_cast<uint32_t>((int64_t{freq_hz} << 32) / kRateHz);
  b_ = 2 * ((r * cos_turn(theta)) >> kQ);
  c_ = -((r * r) >> kQ);
  // Makes a + b + c one, so a constant input settles to itself.
  a_ = kOne - b_ - c_;
}

int32_t Resonator::tick(int32_t x) {
  const int64_t y = (a_ * x + b_ * y1_ + c_ * y2_ + (kOne >> 1)) >> kQ;
  y2_ = y1_;
  y1_ = y;
  return static_cast<int32_t>(y);
}

int32_t buzz(uint32_t phase, uint32_t step, int32_t top_hz) {
  const uint32_t top_step = phase_step(int64_t{top_hz} * 1000);
  int64_t sum = 0;
  uint32_t p = phase;
  // p runs through n times phase: harmonic n at amplitude 1/n, below top_hz.
  for (int n = 1; n <= 64 && uint64_t{step} * n < top_step; ++n, p += phase) {
    sum += sin_turn(p) / n;
  }
  return static_cast<int32_t>(sum >> (kQ - 16));
}

std::vector<uint8_t> to_unsigned8(const Signal& s, int32_t peak) {
  // Starting at 1 avoids dividing by zero on silence; the loudest sample lands on 128 ± peak.
  int64_t loudest = 1;
  for (int32_t v : s) loudest = std::max<int64_t>(loudest, std::llabs(v));
  std::vector<uint8_t> out;
  out.reserve(s.size());
  for (int32_t v : s) out.push_back(static_cast<uint8_t>(128 + div_round(int64_t{v} * peak, loudest)));
  return out;
}

}  // namespace artgen
