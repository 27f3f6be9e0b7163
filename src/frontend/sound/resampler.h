// Changes the rate of a stereo 16-bit stream: the sound card mixes at its own
// rate (41,160 Hz with 15 voices), the host's audio device plays at another.
// Linear interpolation between neighbouring frames; the position between
// calls is kept, so consecutive blocks join without a click.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace frontend {

class LinearResampler {
 public:
  // Renders `frames` frames of source audio (left, right interleaved).
  using Source = std::function<void(int16_t* interleaved_lr, std::size_t frames)>;

  explicit LinearResampler(Source source) : source_(std::move(source)) {}

  // Fills `frames` output frames at `out_rate_hz` from the source running at
  // `in_rate_hz` (which may change between calls).
  void fill(int16_t* out, std::size_t frames, int in_rate_hz, int out_rate_hz);

  // Source frames taken so far.
  uint64_t source_frames() const { return source_frames_; }

 private:
  Source source_;
  std::vector<int16_t> input_;  // the source frames of one call
  int16_t prev_[2] = {0, 0};    // the source frame at or before the position
  int16_t curr_[2] = {0, 0};    // the one after it
  uint64_t phase_ = 0;          // the position between them, in 1/out_rate_hz steps
  uint64_t source_frames_ = 0;
};

}  // namespace frontend
