// The card's sound for the page's audio worklet: the mix resampled to the
// audio context's rate, as interleaved left/right floats in [-1, 1] (what
// Web Audio plays). The card's time moves with what is rendered, as under
// every frontend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frontend/sound/resampler.h"

namespace pc {
class Gf1;
}

namespace frontend::web {

class CardStream {
 public:
  explicit CardStream(pc::Gf1& card);

  // Renders `frames` frames at `out_rate_hz` into samples(). Returns false,
  // rendering nothing, while the card is silent (no voice running or its
  // output off): the page then sends the worklet nothing, which plays
  // silence, and an idle race costs no mixing.
  bool render(std::size_t frames, int out_rate_hz);
  const float* samples() const { return floats_.data(); }

 private:
  pc::Gf1& card_;
  LinearResampler resampler_;
  std::vector<int16_t> shorts_;
  std::vector<float> floats_;
};

}  // namespace frontend::web
