#include "fixed_math.h"

#include <array>

namespace artgen {

namespace {

// 1024 steps per quarter turn, one more for interpolation at the end.
constexpr int kQuarterSteps = 1024;

// sin(x) for 0 <= x <= pi/2 (Q30) from its Taylor series: ample for 8- and
// 16-bit output, and exact integer arithmetic throughout.
int64_t taylor_sin(int64_t x) {
  const int64_t x2 = (x * x) >> kQ;
  int64_t term = x;
  int64_t sum = x;
  for (int k = 1; k <= 7; ++k) {
    term = -((term * x2) >> kQ) / ((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

std::array<int32_t, kQuarterSteps + 1> make_quarter_table() {
  std::array<int32_t, kQuarterSteps + 1> t{};
  for (int i = 0; i <= kQuarterSteps; ++i) {
    const int64_t x = (kPiQ30 / 2) * i / kQuarterSteps;
    int64_t s = taylor_sin(x);
    if (s > kOne) s = kOne;
    t[i] = static_cast<int32_t>(s);
  }
  t[kQuarterSteps] = static_cast<int32_t>(kOne);
  return t;
}

const std::array<int32_t, kQuarterSteps + 1>& quarter_table() {
  static const auto table = make_quarter_table();
  return table;
}

}  // namespace

int32_t sin_turn(uint32_t phase) {
  const auto& t = quarter_table();
  const uint32_t quadrant = phase >> 30;
  const uint32_t within = phase & 0x3FFFFFFFu;  // 2^30 per quarter
  // 10 bits of table index, 20 bits of interpolation.
  uint32_t index = within >> 20;
  uint32_t frac = within & 0xFFFFF;
  if (quadrant & 1) {  // falling quarters read the table backwards
    const uint32_t mirrored = (1u << 30) - within;
    index = mirrored >> 20;
    frac = mirrored & 0xFFFFF;
  }
  const int64_t a = t[index];
  const int64_t b = t[index + (index < kQuarterSteps ? 1 : 0)];
  const int64_t v = a + (((b - a) * frac) >> 20);
  return static_cast<int32_t>(quadrant >= 2 ? -v : v);
}

int32_t cos_turn(uint32_t phase) { return sin_turn(phase + (1u << 30)); }

uint32_t degrees_to_phase(int32_t degrees) {
  int64_t d = degrees % 360;
  if (d < 0) d += 360;
  return static_cast<uint32_t>((d << 32) / 360);
}

int64_t exp_neg_q30(int64_t x) {
  int64_t term = kOne;
  int64_t sum = kOne;
  for (int k = 1; k <= 14; ++k) {
    term = -((term * x) >> kQ) / k;
    sum += term;
  }
  return sum;
}

int64_t div_round(int64_t num, int64_t den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

}  // namespace artgen
