#include "frontend/session/terminal_keys.h"

#include <cstdlib>

#include "frontend/buzzers/buzzer_codes.h"
#include "pc/cp437.h"

namespace frontend {

namespace {

constexpr uint8_t kEsc = 0x1B;

// Scan codes of the extended keys.
constexpr uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D, kHome = 0x47, kEnd = 0x4F,
                  kPgUp = 0x49, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
constexpr uint8_t kF1 = 0x3B, kF11 = 0x85, kF12 = 0x86;
constexpr uint8_t kCtrlAt = 0x03;

// The key of "ESC [ n ~".
int tilde_key(int n) {
  switch (n) {
    case 1: case 7: return kHome;
    case 2: return kIns;
    case 3: return kDel;
    case 4: case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: case 12: case 13: case 14: case 15: return kF1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return kF1 + 5 + (n - 17);
    case 23: return kF11;
    case 24: return kF12;
    default: return -1;
  }
}

// The key of a final letter, after "ESC [" or "ESC O".
int letter_key(char c) {
  switch (c) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': case 'Q': case 'R': case 'S': return kF1 + (c - 'P');
    default: return -1;
  }
}

std::size_t utf8_length(uint8_t lead) {
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

}  // namespace

void TerminalKeyDecoder::feed(uint8_t byte, std::vector<TerminalKey>& out) {
  if (!held_.empty()) {
    if (static_cast<uint8_t>(held_[0]) == kEsc) {
      if (held_.size() == 1 && byte != '[' && byte != 'O') {
        // ESC followed by an ordinary key: the Esc key, then that key.
        held_.clear();
        out.push_back({false, kEsc});
        feed(byte, out);
        return;
      }
      held_ += static_cast<char>(byte);
      if (held_.size() >= 3 && byte >= 0x40 && byte <= 0x7E) finish_sequence(out);
      else if (held_.size() > 16) held_.clear();  // not a key sequence we know
      return;
    }
    held_ += static_cast<char>(byte);
    if ((byte & 0xC0) != 0x80) {  // broken UTF-8: drop it, take the byte afresh
      held_.clear();
      feed(byte, out);
      return;
    }
    if (held_.size() == utf8_length(static_cast<uint8_t>(held_[0]))) finish_utf8(out);
    return;
  }

  const bool was_cr = last_was_cr_;
  last_was_cr_ = byte == '\r';
  if (byte == kEsc || utf8_length(byte) != 0) {
    held_ = static_cast<char>(byte);
    return;
  }
  if (byte == '\n') {
    if (!was_cr) out.push_back({false, 13});  // CR LF is one Enter
    return;
  }
  if (byte == '\r') {
    out.push_back({false, 13});
    return;
  }
  if (byte == 0x7F) {
    out.push_back({false, 8});
    return;
  }
  if (byte >= 0x80) return;  // a stray continuation byte
  if (byte == 0) {
    // NUL is Ctrl+@ (Ctrl+2, and Ctrl+Space on most terminals). As a lone
    // code 0 the game would take the next key as its second half and lose
    // it; the BIOS gives Ctrl+2 as the extended key 0, 03h.
    out.push_back({true, kCtrlAt});
    return;
  }
  out.push_back({false, byte});
}

void TerminalKeyDecoder::finish_sequence(std::vector<TerminalKey>& out) {
  const char final_byte = held_.back();
  int key = -1;
  if (held_[1] == 'O') {
    key = letter_key(final_byte);
  } else if (final_byte == '~') {
    // strtol, not atoi: a number too big for an int must not wrap round
    // to a key's number (4294967299 is 3, Delete, through an int).
    const long n = std::strtol(held_.c_str() + 2, nullptr, 10);
    key = n >= 0 && n <= 99 ? tilde_key(static_cast<int>(n)) : -1;
  } else {
    key = letter_key(final_byte);  // modifiers ("ESC [ 1 ; 5 A") are not told apart
  }
  held_.clear();
  last_was_cr_ = false;
  if (key >= 0) out.push_back({true, static_cast<uint8_t>(key)});
}

void TerminalKeyDecoder::finish_utf8(std::vector<TerminalKey>& out) {
  const auto b0 = static_cast<uint8_t>(held_[0]);
  const std::size_t len = held_.size();
  char32_t ch = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t i = 1; i < len; ++i) ch = (ch << 6) | (static_cast<uint8_t>(held_[i]) & 0x3F);
  held_.clear();
  last_was_cr_ = false;
  // Shades and box-drawing pieces (a paste) are dropped: their bytes are the buzzers'.
  const auto byte = pc::unicode_to_cp437(ch);
  if (byte && !buzzers::is_buzzer_code(*byte)) out.push_back({false, *byte});
}

void TerminalKeyDecoder::flush(std::vector<TerminalKey>& out) {
  if (!held_.empty() && static_cast<uint8_t>(held_[0]) == kEsc) out.push_back({false, kEsc});
  held_.clear();
}

}  // namespace frontend
