/*
 * Pulls the card's stereo mix through a linear resampler from the card's rate to the page's, then
 * scales the 16-bit samples to floats.
 */
#include "frontend/web/card_stream.h"

#include "pc/gf1.h"

namespace frontend::web {

CardStream::CardStream(pc::Gf1& card)
    : card_(card), resampler_([&card](int16_t* out, std::size_t frames) { card.render(out, frames); }) {}

bool CardStream::render(std::size_t frames, int out_rate_hz) {
  if (!card_.audible()) return false;
  shorts_.resize(frames * 2);
  floats_.resize(frames * 2);
  resampler_.fill(shorts_.data(), frames, card_.rate_hz(), out_rate_hz);
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
  for (std::size_t i = 0; i < shorts_.size(); ++i) floats_[i] = static_cast<float>(shorts_[i]) / 32768.0f;
  return true;
}

}  // namespace frontend::web
