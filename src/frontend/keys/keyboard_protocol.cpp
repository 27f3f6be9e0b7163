/*
 * Takes the terminal's bytes one at a time and keeps only escape sequences that run from ESC to a
 * final byte in 40h-7Eh. A "?...u" reply seen before the "?...c" reply gives Supported, and the
 * "c" reply alone gives Unsupported. Once an answer is reached it stays.
 */
#include "frontend/keys/keyboard_protocol.h"

namespace frontend {

namespace {
constexpr uint8_t kEsc = 0x1B;
// Longer than any answer looked for: something else.
constexpr std::size_t kLongestAnswer = 64;
}  // namespace

KeyboardProtocolProbe::Answer KeyboardProtocolProbe::feed(uint8_t byte) {
  if (answer_ != Answer::Waiting) return answer_;
  if (byte == kEsc) {
    sequence_.assign(1, static_cast<char>(byte));
    return answer_;
  }
  if (sequence_.empty()) return answer_;
  sequence_ += static_cast<char>(byte);
  // If the byte after ESC is not '[', the ESC is dropped, since no answer looked for starts that
  // way.
  if (sequence_.size() == 2 && byte != '[') {
    sequence_.clear();
  } else if (sequence_.size() >= 3 && byte >= 0x40 && byte <= 0x7E) {
    // "ESC [ ? flags u", then "ESC [ ? attributes c".
    if (sequence_[2] == '?') {
      if (byte == 'u') flags_reported_ = true;
      if (byte == 'c') answer_ = flags_reported_ ? Answer::Supported : Answer::Unsupported;
    }
    sequence_.clear();
  } else if (sequence_.size() > kLongestAnswer) {
    sequence_.clear();
  }
  return answer_;
}

}  // namespace frontend
