// The GF1's fixed arithmetic: the output rate that follows from the number of
// active voices, the logarithmic volume and the constant-power pan.
#pragma once

#include <cstdint>

namespace pc::gf1 {

constexpr int kMinActiveVoices = 14;
constexpr int kMaxActiveVoices = 32;

// The number of voices the card mixes for an active-voices register value:
// bits 0-5 hold N - 1, and N is held to 14..32.
int active_voices_from_register(uint8_t value);

// The output rate for N active voices (N held to 14..32): the chip spends
// 1.619695497 us on each voice of a frame, truncated to whole hertz.
int output_rate_hz(int active_voices);

// Linear gain of the current-volume register: bits 4-15 are a 12-bit
// logarithmic level V (4-bit exponent, 8-bit mantissa); V = 0 is silence.
double volume_gain(uint16_t volume_register);

struct PanGains {
  double left;
  double right;
};

// Constant-power pan for positions 0 (hard left) .. 15 (hard right); only the
// low 4 bits count. Position 7 is the middle, 0.7071 on each side.
PanGains pan_gains(uint8_t pan);

}  // namespace pc::gf1
