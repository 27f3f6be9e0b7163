#include "frontend/session/audio_capture.h"

#include <algorithm>

#include "pc/gf1.h"

namespace frontend {

namespace {
constexpr std::size_t kChunkFrames = 1024;
}  // namespace

AudioCapture::AudioCapture(pc::Gf1& card, std::filesystem::path file)
    : card_(card), file_(std::move(file)), buffer_(kChunkFrames * 2) {}

bool AudioCapture::render(std::size_t frames) {
  if (!error_.empty()) return false;
  // The file is opened at the first sound rendered: by then the game has set
  // the card's voice count, and with it the rate the file is written at.
  if (!writer_.is_open() && !writer_.open(file_, card_.rate_hz(), error_)) return false;
  card_.render(buffer_.data(), frames);
  frames_since_base_ += static_cast<int64_t>(frames);
  return writer_.append(buffer_.data(), frames, error_);
}

int64_t AudioCapture::rendered_us() const {
  return base_us_ + (base_rate_hz_ == 0 ? 0 : frames_since_base_ * 1'000'000 / base_rate_hz_);
}

void AudioCapture::catch_up(int64_t now_us) {
  const int rate_hz = card_.rate_hz();
  if (rate_hz != base_rate_hz_) {
    base_us_ = rendered_us();
    base_rate_hz_ = rate_hz;
    frames_since_base_ = 0;
  }
  // Whole frames up to `now_us`: a voice started at that moment sounds from
  // the frame the moment falls in.
  const int64_t target = (now_us - base_us_) * rate_hz / 1'000'000;
  while (frames_since_base_ < target) {
    const auto frames = static_cast<std::size_t>(std::min<int64_t>(target - frames_since_base_, kChunkFrames));
    if (!render(frames)) return;
  }
}

bool AudioCapture::finish(std::string& error, int64_t max_tail_ms) {
  const int64_t tail_end_us = rendered_us() + max_tail_ms * 1000;
  while (card_.audible() && rendered_us() < tail_end_us) {
    if (!render(kChunkFrames)) break;
  }
  if (!writer_.is_open() && error_.empty()) render(0);  // an empty recording is still a WAV file
  if (!error_.empty()) {
    std::string ignored;
    writer_.close(ignored);
    error = error_;
    return false;
  }
  return writer_.close(error);
}

}  // namespace frontend
