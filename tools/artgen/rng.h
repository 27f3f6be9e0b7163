// The generator's own pseudo-random numbers: a fixed-seed xorshift, so the
// crowd, the grass and the breath noise come out the same on every run.
#pragma once

#include <cstdint>

namespace artgen {

class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  // 0 .. n-1 (n > 0).
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

  // Roughly uniform in [-32768, 32767].
  int32_t signed16() { return static_cast<int32_t>(next() >> 16) - 32768; }

 private:
  uint32_t state_;
};

}  // namespace artgen
