// Integer maths for the generator: every picture and sound is computed with
// integers only, so the output bytes are the same on every machine and with
// every compiler.
#pragma once

#include <cstdint>

namespace artgen {

// Fixed-point scale of the trigonometric results: 1.0 is 1 << 30.
constexpr int kQ = 30;
constexpr int64_t kOne = int64_t{1} << kQ;

// Angles as fractions of a turn, 2^32 per turn (a phase accumulator wraps
// naturally). Results are Q30 values in [-1, 1].
int32_t sin_turn(uint32_t phase);
int32_t cos_turn(uint32_t phase);

// Whole degrees (any sign) to a phase.
uint32_t degrees_to_phase(int32_t degrees);

// exp(-x) for 0 <= x < 2, both Q30.
int64_t exp_neg_q30(int64_t x);

// Rounded division that treats negative numerators symmetrically.
int64_t div_round(int64_t num, int64_t den);

// pi in Q30.
constexpr int64_t kPiQ30 = 3373259426;

}  // namespace artgen
