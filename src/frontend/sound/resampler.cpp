#include "frontend/sound/resampler.h"

namespace frontend {

void LinearResampler::fill(int16_t* out, std::size_t frames, int in_rate_hz, int out_rate_hz) {
  if (in_rate_hz <= 0 || out_rate_hz <= 0) return;
  const auto in_rate = static_cast<uint64_t>(in_rate_hz);
  const auto out_rate = static_cast<uint64_t>(out_rate_hz);
  if (phase_ >= out_rate) phase_ = out_rate - 1;  // the output rate changed

  // Exactly the source frames this block moves over, taken in one go so the
  // card renders in large steps.
  const uint64_t needed = (phase_ + frames * in_rate) / out_rate;
  input_.resize(static_cast<std::size_t>(needed) * 2);
  if (needed > 0) source_(input_.data(), static_cast<std::size_t>(needed));
  source_frames_ += needed;

  std::size_t next = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      const int64_t a = prev_[c];
      const int64_t b = curr_[c];
      out[i * 2 + c] = static_cast<int16_t>(a + (b - a) * static_cast<int64_t>(phase_) / static_cast<int64_t>(out_rate));
    }
    phase_ += in_rate;
    while (phase_ >= out_rate) {
      phase_ -= out_rate;
      prev_[0] = curr_[0];
      prev_[1] = curr_[1];
      curr_[0] = input_[next * 2];
      curr_[1] = input_[next * 2 + 1];
      ++next;
    }
  }
}

}  // namespace frontend
