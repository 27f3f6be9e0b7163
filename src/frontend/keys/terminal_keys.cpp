#include "frontend/keys/terminal_keys.h"

#include <optional>

#include "frontend/keys/buzzer_codes.h"
#include "frontend/keys/key_translation.h"
#include "pc/cp437.h"

namespace frontend {

namespace {

constexpr uint8_t kEsc = 0x1B;

constexpr pc::KeyCode character(uint8_t code) { return pc::KeyCode::character(code); }

// Scan codes of the extended keys.
constexpr uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D, kHome = 0x47, kEnd = 0x4F;
constexpr uint8_t kF1 = 0x3B;
constexpr uint8_t kCtrlAt = 0x03;
// The longest key sequence: a kitty protocol key with its modifiers, event
// and a few characters of text.
constexpr std::size_t kLongestSequence = 64;
// The longest terminal string kept waiting for its end (a colour reply is
// some 30 bytes); a longer one is dropped whole up to its end all the same.
constexpr std::size_t kLongestString = 1024;
constexpr uint8_t kBell = 0x07;

// The bytes after ESC that open a terminal's string, ended by ST (ESC \) or
// BEL: OSC, DCS, APC, PM, SOS.
bool opens_string(uint8_t byte) { return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X'; }

// The key of "ESC [ n ~".
Key tilde_key(long n) {
  switch (n) {
    case 1: case 7: return Key::Home;
    case 2: return Key::Insert;
    case 3: return Key::Delete;
    case 4: case 8: return Key::End;
    case 5: return Key::PageUp;
    case 6: return Key::PageDown;
    case 11: case 12: case 13: case 14: case 15:
      return static_cast<Key>(static_cast<int>(Key::F1) + (n - 11));
    case 17: case 18: case 19: case 20: case 21:
      return static_cast<Key>(static_cast<int>(Key::F6) + (n - 17));
    case 23: return Key::F11;
    case 24: return Key::F12;
    default: return Key::Other;
  }
}

// The key of a final letter after "ESC [" (keypad 5's "E" gives nothing).
Key letter_key_of(char c) {
  switch (c) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    case 'P': case 'Q': case 'R': case 'S': return static_cast<Key>(static_cast<int>(Key::F1) + (c - 'P'));
    default: return Key::Other;
  }
}

// The kitty protocol's key numbers: a key's unshifted character, or a number
// of the Private Use Area for the keys that give none.
constexpr long kKeypad0 = 57399, kKeypadBegin = 57427, kFirstPrivate = 57344, kLastPrivate = 63743;
constexpr long kCapsLockKey = 57358, kNumLockKey = 57360, kPrintScreenKey = 57361;

Key key_of_code(long code, char32_t& symbol) {
  symbol = 0;
  if (code >= 'a' && code <= 'z') {
    symbol = static_cast<char32_t>(code);
    return static_cast<Key>(static_cast<int>(Key::A) + (code - 'a'));
  }
  if (code >= '1' && code <= '9') {
    symbol = static_cast<char32_t>(code);
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - '1'));
  }
  switch (code) {
    case '0': symbol = U'0'; return Key::Digit0;
    case '-': symbol = U'-'; return Key::Minus;
    case '=': symbol = U'='; return Key::Equals;
    case ' ': symbol = U' '; return Key::Space;
    case 27: return Key::Escape;
    case 13: return Key::Enter;
    case 9: return Key::Tab;
    case 8: case 127: return Key::Backspace;
    case kPrintScreenKey: return Key::PrintScreen;
    default: break;
  }
  // The keypad, in the protocol's order: 0-9, point, / * - +, Enter, =,
  // separator, then the keys it gives with Num Lock off.
  static constexpr Key kKeypad[] = {
      Key::Kp0,  Key::Kp1,      Key::Kp2,        Key::Kp3,      Key::Kp4,   Key::Kp5,     Key::Kp6,
      Key::Kp7,  Key::Kp8,      Key::Kp9,        Key::KpPeriod, Key::KpDivide, Key::KpMultiply, Key::KpMinus,
      Key::KpPlus, Key::KpEnter, Key::Other,     Key::Other,    Key::Left,  Key::Right,   Key::Up,
      Key::Down, Key::PageUp,   Key::PageDown,   Key::Home,     Key::End,   Key::Insert,  Key::Delete,
      Key::Kp5,
  };
  if (code >= kKeypad0 && code <= kKeypadBegin) {
    if (code == kKeypad0 + 16) symbol = U'=';
    return kKeypad[code - kKeypad0];
  }
  // The locks, Shift, Ctrl, Alt ... and the keys a PC keyboard lacks (F13
  // and up, media keys): nothing for the game.
  if ((code >= kCapsLockKey && code <= kNumLockKey) || (code >= kFirstPrivate && code <= kLastPrivate)) {
    return Key::Modifier;
  }
  if (code > 0x20 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) symbol = static_cast<char32_t>(code);
  return Key::Other;
}

// The protocol's modifier bits, as the translator's.
uint8_t key_state(unsigned long modifiers) {
  uint8_t state = 0;
  if ((modifiers & 1) != 0) state |= kShift;
  if ((modifiers & 2) != 0) state |= kAlt;
  if ((modifiers & 4) != 0) state |= kCtrl;
  if ((modifiers & 64) != 0) state |= kCapsLock;
  if ((modifiers & 128) != 0) state |= kNumLock;
  return state;
}

// "ESC [ marker fields final": fields split by ";", each in subfields split
// by ":"; an empty subfield is -1.
struct Csi {
  char marker = 0;
  std::vector<std::vector<long>> fields;
  char final_byte = 0;
  // Subfield `sub` of field `field`, or `fallback` when absent or empty.
  long number(std::size_t field, std::size_t sub, long fallback) const {
    if (field >= fields.size() || sub >= fields[field].size() || fields[field][sub] < 0) return fallback;
    return fields[field][sub];
  }
};

// Numbers above this are no key, modifier or event (and cannot overflow).
constexpr long kLargestNumber = 0x10FFFF;

std::optional<Csi> parse_csi(const std::string& held) {
  Csi csi;
  csi.final_byte = held.back();
  std::size_t i = 2;
  const std::size_t end = held.size() - 1;
  if (i < end && (held[i] == '?' || held[i] == '<' || held[i] == '=' || held[i] == '>')) csi.marker = held[i++];
  csi.fields.emplace_back(1, -1);
  for (; i < end; ++i) {
    const char c = held[i];
    long& n = csi.fields.back().back();
    if (c >= '0' && c <= '9') {
      n = (n < 0 ? 0 : n) * 10 + (c - '0');
      if (n > kLargestNumber) return std::nullopt;
    } else if (c == ';') {
      csi.fields.emplace_back(1, -1);
    } else if (c == ':') {
      csi.fields.back().push_back(-1);
    } else {
      return std::nullopt;  // intermediate bytes: no key sequence
    }
  }
  return csi;
}

// The key of a final letter after "ESC O".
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

void TerminalKeyDecoder::feed_read(const uint8_t* bytes, std::size_t size, std::vector<TerminalKey>& out) {
  for (std::size_t i = 0; i < size; ++i) feed(bytes[i], out);
  end_read();
}

void TerminalKeyDecoder::end_read() { held_esc_alone_ = held_.size() == 1 && static_cast<uint8_t>(held_[0]) == kEsc; }

void TerminalKeyDecoder::feed_string(uint8_t byte) {
  const bool ended = byte == kBell || (byte == '\\' && static_cast<uint8_t>(held_.back()) == kEsc);
  if (ended) {
    held_.clear();
    in_string_ = false;
    return;
  }
  // Past its longest only its last byte is kept, to see the ESC of its end.
  if (held_.size() >= kLongestString) held_.erase(2, held_.size() - 2);
  held_ += static_cast<char>(byte);
}

void TerminalKeyDecoder::alt_key(uint8_t byte, std::vector<TerminalKey>& out) {
  KeyPress press;
  press.state = kAlt;
  if (byte >= 'A' && byte <= 'Z') {
    press.state |= kShift;
    byte = static_cast<uint8_t>(byte - 'A' + 'a');
  }
  press.key = key_of_code(byte == '\n' ? '\r' : byte, press.symbol);
  if (press.key == Key::Other && press.symbol == 0) return;
  deliver(press, "", false, out);
}

void TerminalKeyDecoder::feed(uint8_t byte, std::vector<TerminalKey>& out) {
  if (in_string_) {
    feed_string(byte);
    return;
  }
  if (!held_.empty()) {
    if (static_cast<uint8_t>(held_[0]) == kEsc) {
      if (held_.size() == 1 && byte != '[' && byte != 'O') {
        const bool alone = held_esc_alone_;
        held_.clear();
        last_was_cr_ = false;
        if (!alone && opens_string(byte)) {
          held_ = {static_cast<char>(kEsc), static_cast<char>(byte)};
          in_string_ = true;
        } else if (!alone && byte != kEsc && byte < 0x80) {
          alt_key(byte, out);  // sent with the ESC: Alt and that key
        } else {
          // The Esc key, then another key typed after it.
          out.push_back({character(kEsc)});
          feed(byte, out);
        }
        return;
      }
      held_ += static_cast<char>(byte);
      if (held_.size() >= 3 && byte >= 0x40 && byte <= 0x7E) finish_sequence(out);
      else if (held_.size() > kLongestSequence) held_.clear();  // not a key sequence we know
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
    held_esc_alone_ = false;
    return;
  }
  if (byte == '\n') {
    if (!was_cr) out.push_back({character(13)});  // CR LF is one Enter
    return;
  }
  if (byte == '\r') {
    out.push_back({character(13)});
    return;
  }
  if (byte == 0x7F) {
    out.push_back({character(8)});
    return;
  }
  if (byte >= 0x80) return;  // a stray continuation byte
  if (byte == 0) {
    // NUL is Ctrl+@ (Ctrl+2, and Ctrl+Space on most terminals). As a lone
    // code 0 the game would take the next key as its second half and lose
    // it; the BIOS gives Ctrl+2 as the extended key 0, 03h.
    out.push_back({pc::KeyCode::extended(kCtrlAt)});
    return;
  }
  out.push_back({character(byte)});
}

void TerminalKeyDecoder::finish_sequence(std::vector<TerminalKey>& out) {
  if (held_[1] == '[') {
    finish_csi(out);
  } else {
    const int key = letter_key(held_.back());
    if (key >= 0) out.push_back({pc::KeyCode::extended(static_cast<uint8_t>(key))});
  }
  held_.clear();
  last_was_cr_ = false;
}

void TerminalKeyDecoder::finish_csi(std::vector<TerminalKey>& out) {
  const std::optional<Csi> csi = parse_csi(held_);
  // The terminal's replies to questions (a private marker) are no keys.
  if (!csi || csi->marker != 0) return;
  // Only presses: a held key's repeats and every release are dropped
  // (releases are kept when asked for).
  const long event = csi->number(1, 1, 1);
  const bool released = event == 3 && report_releases_;
  if (event != 1 && !released) return;
  const long modifiers = csi->number(1, 0, 1) - 1;
  KeyPress press;
  press.state = modifiers > 0 ? key_state(static_cast<unsigned long>(modifiers)) : 0;
  std::string text;
  if (csi->final_byte == 'u') {
    press.key = key_of_code(csi->number(0, 0, -1), press.symbol);
    if (csi->fields.size() > 2) {
      for (long ch : csi->fields[2]) {
        if (ch > 0 && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF)) pc::append_utf8(text, static_cast<char32_t>(ch));
      }
    }
  } else if (csi->final_byte == '~') {
    press.key = tilde_key(csi->number(0, 0, -1));
  } else if (csi->final_byte == 'Z') {
    press.key = Key::Tab;  // the old terminals' Shift+Tab
    press.state |= kShift;
  } else {
    press.key = letter_key_of(csi->final_byte);
  }
  if (press.key == Key::Other && press.symbol == 0 && text.empty()) return;
  deliver(press, std::move(text), released, out);
}

void TerminalKeyDecoder::deliver(const KeyPress& press, std::string text, bool released,
                                 std::vector<TerminalKey>& out) {
  KeyTranslator translator;
  const KeyTranslator::Result result = translator.key_down(press);
  KeyCodes codes = result.codes;
  if (result.awaits_text) {
    // The layout's text when the terminal gave it, else the key's own
    // character (Shift makes a letter a capital).
    if (text.empty()) {
      char32_t ch = press.symbol;
      if ((press.state & kShift) != 0 && ch >= U'a' && ch <= U'z') ch -= 0x20;
      pc::append_utf8(text, ch);
    }
    codes = translator.text(text);
  }
  for (const pc::KeyCode key : codes) out.push_back({key, released});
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
  if (byte && !buzzers::is_buzzer_code(*byte)) out.push_back({character(*byte)});
}

void TerminalKeyDecoder::flush(std::vector<TerminalKey>& out) {
  // A terminal's string cut short is no key, not even its ESC.
  if (!held_.empty() && static_cast<uint8_t>(held_[0]) == kEsc && !in_string_) out.push_back({character(kEsc)});
  held_.clear();
  in_string_ = false;
  held_esc_alone_ = false;
}

}  // namespace frontend
