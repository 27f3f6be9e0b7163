/*
 * Turns a host key-down into the BIOS key codes a DOS program read, in two stages:
 * code_by_position works out codes for keys that are not characters from the key and its modifier
 * bits, and text_to_codes turns the host's UTF-8 text into code page 437 characters. KeyTranslator
 * joins them for one press. key_down decides whether the text that follows is swallowed, and it
 * records Caps Lock. text then drops that text or converts it with Caps Lock undone. key_down must
 * come before the text of the same press, or the wrong press's decision is applied.
 */
#include "frontend/keys/key_translation.h"

#include "frontend/keys/buzzer_codes.h"
#include "pc/cp437.h"

namespace frontend {

namespace {

using Code = std::optional<pc::KeyCode>;

Code extended(uint8_t scan_code) { return pc::KeyCode::extended(scan_code); }
Code character(uint8_t code) { return pc::KeyCode::character(code); }

bool in_range(Key k, Key first, Key last) { return k >= first && k <= last; }
int offset(Key k, Key first) { return static_cast<int>(k) - static_cast<int>(first); }

// Scan codes of the letter keys, by position, A to Z.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The six grey keys above the arrows and the four arrows: plain and Ctrl
// codes (Shift gives the plain code).
struct GreyKey {
  Key key;
  uint8_t plain;
  uint8_t ctrl;
};
constexpr GreyKey kGreyKeys[] = {
    {Key::Home, 0x47, 0x77},   {Key::Up, 0x48, 0x8D},   {Key::PageUp, 0x49, 0x84}, {Key::Left, 0x4B, 0x73},
    {Key::Right, 0x4D, 0x74},  {Key::End, 0x4F, 0x75},  {Key::Down, 0x50, 0x91},   {Key::PageDown, 0x51, 0x76},
    {Key::Insert, 0x52, 0x92}, {Key::Delete, 0x53, 0x93},
};

// The grey key that a keypad key stands for with Num Lock off (Other for 5).
constexpr Key kKeypadAsGrey[11] = {Key::Insert, Key::End,  Key::Down, Key::PageDown, Key::Left,  Key::Other,
                                   Key::Right,  Key::Home, Key::Up,   Key::PageUp,   Key::Delete};

// Ctrl picks the second code of the table. Shift is not looked at, so Shift+Up gives 48h like Up.
Code grey_key(Key key, uint8_t state) {
  if ((state & kAlt) != 0) return std::nullopt;  // no code through the DOS keyboard read
  for (const GreyKey& g : kGreyKeys) {
    if (g.key == key) return extended((state & kCtrl) != 0 ? g.ctrl : g.plain);
  }
  // A key missing from the table, such as Other for keypad 5, gives no code.
  return {};
}

// Alt wins over Ctrl, and Ctrl wins over Shift. The F1-F10 runs start at 3Bh, 54h, 5Eh and 68h, so
// Ctrl+F3 (n = 2) gives 5Eh + 2 = 60h. F11 and F12 come in pairs, so Shift+F12 gives 87h + 1 =
// 88h.
Code function_key(int n /* 0 for F1 */, uint8_t state) {
  if (n < 10) {
    if ((state & kAlt) != 0) return extended(static_cast<uint8_t>(0x68 + n));
    if ((state & kCtrl) != 0) return extended(static_cast<uint8_t>(0x5E + n));
    if ((state & kShift) != 0) return extended(static_cast<uint8_t>(0x54 + n));
    return extended(static_cast<uint8_t>(0x3B + n));
  }
  const int i = n - 10;  // F11, F12
  if ((state & kAlt) != 0) return extended(static_cast<uint8_t>(0x8B + i));
  if ((state & kCtrl) != 0) return extended(static_cast<uint8_t>(0x89 + i));
  if ((state & kShift) != 0) return extended(static_cast<uint8_t>(0x87 + i));
  return extended(static_cast<uint8_t>(0x85 + i));
}

Code keypad_key(Key key, uint8_t state) {
  const int n = offset(key, Key::Kp0);  // 0-9, 10 for the point
  // Shift turns Num Lock round for the keypad, as the BIOS did.
  const bool numeric = ((state & kNumLock) != 0) != ((state & kShift) != 0);
  // With Num Lock on, Kp7 (n = 7) gives the character '7'. With Ctrl or Alt held, the press goes
  // to grey_key instead.
  if (numeric && (state & (kCtrl | kAlt)) == 0) return character(static_cast<uint8_t>(n == 10 ? '.' : '0' + n));
  // n runs 0-10 in the enum order from Kp0 to KpPeriod and indexes the table.
  return grey_key(kKeypadAsGrey[n], state);
}

}  // namespace

WindowCommand window_command(const KeyPress& press) {
  // Either Alt counts for Alt+Enter.
  if ((press.key == Key::Enter || press.key == Key::KpEnter) && (press.state & (kAlt | kAltGr)) != 0) {
    return WindowCommand::ToggleFullScreen;
  }
  if (press.key == Key::PrintScreen) return WindowCommand::SaveScreenshot;
  return WindowCommand::None;
}

// A result of nothing with awaits_text false means the press gives the game nothing at all.
Code code_by_position(const KeyPress& press, bool& awaits_text) {
  awaits_text = false;
  const Key key = press.key;
  const uint8_t state = press.state;
  const bool ctrl = (state & kCtrl) != 0;
  const bool alt = (state & kAlt) != 0;

  if (in_range(key, Key::A, Key::Z)) {
    if (alt) return extended(kLetterScan[offset(key, Key::A)]);
    if (ctrl) {
      // Ctrl+letter is a character: the letter of the layout, else of the position.
      const char32_t s = press.symbol;
      // For example, the A key of an AZERTY layout has symbol 'q', so letter = 16 and Ctrl gives
      // code 17, Ctrl+Q. A symbol that is not a Latin letter falls back to the key's position.
      const int letter = (s >= U'a' && s <= U'z') ? static_cast<int>(s - U'a')
                         : (s >= U'A' && s <= U'Z') ? static_cast<int>(s - U'A')
                                                    : offset(key, Key::A);
      return character(static_cast<uint8_t>(letter + 1));
    }
    awaits_text = true;
    return {};
  }
  if (in_range(key, Key::Digit1, Key::Digit0)) {
    if (alt) return extended(static_cast<uint8_t>(0x78 + offset(key, Key::Digit1)));
    // Ctrl with a digit gives nothing and awaits no text, so the press is dropped whole.
    awaits_text = !ctrl;
    return {};
  }
  if (key == Key::Minus || key == Key::Equals) {
    if (alt) return extended(key == Key::Minus ? 0x82 : 0x83);
    awaits_text = !ctrl;
    return {};
  }
  if (in_range(key, Key::F1, Key::F12)) return function_key(offset(key, Key::F1), state);
  // This relies on Insert to Right being one unbroken run of the enum.
  if (in_range(key, Key::Insert, Key::Right)) return grey_key(key, state);
  if (in_range(key, Key::Kp0, Key::KpPeriod)) return keypad_key(key, state);

  switch (key) {
    case Key::Escape:
      return character(27);
    case Key::Enter:
    case Key::KpEnter:
      return character(static_cast<uint8_t>(ctrl ? 10 : 13));
    case Key::Backspace:
      if (alt) return {};
      return character(static_cast<uint8_t>(ctrl ? 127 : 8));
    case Key::Tab:
      if ((state & kShift) != 0 && !ctrl && !alt) return extended(0x0F);
      if (ctrl || alt) return {};
      return character(9);
    case Key::Space:
      // Ctrl and Alt with Space give a plain space here and do not wait for the host's text.
      if (ctrl || alt) return character(' ');
      awaits_text = true;
      return {};
    case Key::KpPlus:
    case Key::KpMinus:
    case Key::KpMultiply:
    case Key::KpDivide: {
      if (ctrl || alt) return {};
      static constexpr char kChars[] = {'+', '-', '*', '/'};
      // offset indexes kChars in the enum order KpPlus, KpMinus, KpMultiply, KpDivide.
      return character(static_cast<uint8_t>(kChars[offset(key, Key::KpPlus)]));
    }
    case Key::PrintScreen:
    case Key::Modifier:
      return {};
    default:  // Other: the layout's character, unless Ctrl or Alt is held
      awaits_text = !ctrl && !alt;
      return {};
  }
}

namespace {

// The other case of a Latin letter (ASCII and Latin-1), else the character.
char32_t other_case(char32_t ch) {
  // The Latin-1 letters are 20h apart, so é (E9h) becomes É (C9h). ÷ (F7h) and × (D7h) sit inside
  // those ranges and are left as they are.
  if ((ch >= U'a' && ch <= U'z') || (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7)) return ch - 0x20;
  if ((ch >= U'A' && ch <= U'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7)) return ch + 0x20;
  return ch;
}

}  // namespace

KeyCodes text_to_codes(std::string_view utf8, bool undo_caps_lock) {
  KeyCodes out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<uint8_t>(utf8[i]);
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is
    // 4. A continuation byte or a bad lead gives 0, and so does a sequence cut short at the end.
    const std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > utf8.size()) {
      ++i;  // a broken byte: skipped
      continue;
    }
    char32_t ch = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    bool ok = true;
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<uint8_t>(utf8[i + k]);
      ok = ok && (b & 0xC0) == 0x80;
      ch = (ch << 6) | (b & 0x3F);
    }
    // After a bad continuation byte only one byte is passed, so the next byte is read again as a
    // new lead.
    i += ok ? len : 1;
    // Tab and newline fall below 20h and are dropped with the other control characters.
    if (!ok || ch < 0x20 || ch == 0x7F) continue;
    if (undo_caps_lock) ch = other_case(ch);
    // Shades and box-drawing pieces: no layout types them, and their bytes are the buzzers'.
    const auto byte = pc::unicode_to_cp437(ch);
    if (byte && !buzzers::is_buzzer_code(*byte)) out.push_back(pc::KeyCode::character(*byte));
  }
  return out;
}

KeyTranslator::Result KeyTranslator::key_down(const KeyPress& press) {
  Result result;
  // Swallowing is set first so that a host repeat or a window command, which return early, also
  // swallow their text.
  swallow_text_ = true;
  caps_lock_ = (press.state & kCapsLock) != 0;
  if (press.repeat || window_command(press) != WindowCommand::None) return result;
  if (const auto code = code_by_position(press, result.awaits_text)) result.codes.push_back(*code);
  // Only a key-down that awaits text lets the next text through.
  swallow_text_ = !result.awaits_text;
  return result;
}

KeyCodes KeyTranslator::text(std::string_view utf8) {
  // swallow_text_ starts false, so text that comes before any key-down is still converted.
  if (swallow_text_) return {};
  return text_to_codes(utf8, caps_lock_);
}

}  // namespace frontend
