/*
 * Computes the rate, volume and pan functions declared in gf1_levels.h.
 */
#include "pc/gf1_levels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pc::gf1 {

int active_voices_from_register(uint8_t value) {
  return std::clamp((value & 0x3F) + 1, kMinActiveVoices, kMaxActiveVoices);
}

int output_rate_hz(int active_voices) {
  const int n = std::clamp(active_voices, kMinActiveVoices, kMaxActiveVoices);
  // 14 voices give 1e6 / 22.6757 = 44100; 32 voices give 19293.
  return static_cast<int>(1'000'000.0 / (1.619695497 * n));
}

double volume_gain(uint16_t volume_register) {
  const int level = volume_register >> 4;
  if (level == 0) return 0.0;
  // Level 4095 gives 1.0; each step below divides by 1.002709201.
  return std::pow(1.002709201, -(4095 - level));
}

PanGains pan_gains(uint8_t pan) {
  const int p = pan & 0x0F;
  // Seven steps to the left of the middle, eight to the right.
  const double n = p <= 7 ? (p - 7) / 7.0 : (p - 7) / 8.0;
  const double angle = (n + 1.0) * std::numbers::pi / 4.0;
  return {std::cos(angle), std::sin(angle)};
}

}  // namespace pc::gf1
