#include "frontend/headless/audio_capture.h"

#include <algorithm>
#include <cmath>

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
  rendered_us_ += static_cast<double>(frames) * 1e6 / card_.rate_hz();
  return writer_.append(buffer_.data(), frames, error_);
}

void AudioCapture::catch_up(int64_t now_us) {
  while (rendered_us_ < static_cast<double>(now_us)) {
    const double missing = (static_cast<double>(now_us) - rendered_us_) * card_.rate_hz() / 1e6;
    const auto frames = std::clamp<std::size_t>(static_cast<std::size_t>(std::ceil(missing)), 1, kChunkFrames);
    if (!render(frames)) return;
  }
}

bool AudioCapture::finish(std::string& error, int64_t max_tail_ms) {
  const double tail_end_us = rendered_us_ + static_cast<double>(max_tail_ms) * 1000.0;
  while (card_.audible() && rendered_us_ < tail_end_us) {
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
