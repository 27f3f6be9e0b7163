/*
 * Turns a browser key event into BIOS codes. key_at maps the physical code to a Key, and
 * decode_character takes the event's key string as the symbol only when it is exactly one UTF-8
 * character. key_down drops repeats and checks for window commands before it hands the press to
 * the shared KeyTranslator, so the translator only sees fresh presses that are meant for the game.
 */
#include "frontend/web/dom_keys.h"

#include <array>
#include <utility>

namespace frontend::web {

namespace {

// Relies on each run of Key enumerators used with it (A to Z, Digit1 to Digit9, Kp0 to Kp9, F1 to
// F12) being consecutive.
Key offset_key(Key first, int n) { return static_cast<Key>(static_cast<int>(first) + n); }

// The UTF-8 length of `text` when it is exactly one character, else 0.
std::size_t single_character_length(std::string_view text) {
  if (text.empty()) return 0;
  const auto b0 = static_cast<uint8_t>(text[0]);
  // The lead byte gives the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
  // 11110xxx gives 4, while any other lead gives 0. For example, "é" is C3 A9, and C3 >> 5 is 6,
  // so the length is 2, which matches the size.
  const std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  return len == text.size() ? len : 0;
}

char32_t decode_character(std::string_view text) {
  const std::size_t len = single_character_length(text);
  // Anything but one whole character, such as "Enter" or an empty string, gives symbol 0.
  if (len == 0) return 0;
  const auto b0 = static_cast<uint8_t>(text[0]);
  // Keeps the lead byte's payload bits, then shifts in six bits for each continuation byte: for C3
  // A9, (0x03 << 6) | 0x29 gives 0xE9.
  char32_t ch = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; k < len; ++k) ch = (ch << 6) | (static_cast<uint8_t>(text[k]) & 0x3F);
  return ch;
}

// The codes that the patterns in key_at do not cover. Every modifier and lock key maps to
// Key::Modifier.
constexpr std::array<std::pair<std::string_view, Key>, 39> kNamedCodes = {{
    {"Minus", Key::Minus},         {"Equal", Key::Equals},          {"Space", Key::Space},
    {"Escape", Key::Escape},       {"Enter", Key::Enter},           {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},             {"Insert", Key::Insert},         {"Delete", Key::Delete},
    {"Home", Key::Home},           {"End", Key::End},               {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},   {"ArrowUp", Key::Up},            {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},      {"ArrowRight", Key::Right},      {"NumpadDecimal", Key::KpPeriod},
    {"NumpadEnter", Key::KpEnter}, {"NumpadAdd", Key::KpPlus},      {"NumpadSubtract", Key::KpMinus},
    {"NumpadMultiply", Key::KpMultiply}, {"NumpadDivide", Key::KpDivide}, {"PrintScreen", Key::PrintScreen},
    {"ShiftLeft", Key::Modifier},  {"ShiftRight", Key::Modifier},   {"ControlLeft", Key::Modifier},
    {"ControlRight", Key::Modifier}, {"AltLeft", Key::Modifier},    {"AltRight", Key::Modifier},
    {"MetaLeft", Key::Modifier},   {"MetaRight", Key::Modifier},    {"OSLeft", Key::Modifier},
    {"OSRight", Key::Modifier},    {"CapsLock", Key::Modifier},     {"NumLock", Key::Modifier},
    {"ScrollLock", Key::Modifier}, {"ContextMenu", Key::Modifier},  {"Fn", Key::Modifier},
}};

}  // namespace

Key key_at(std::string_view code) {
  // "KeyA" .. "KeyZ", "Digit0" .. "Digit9", "F1" .. "F12", "Numpad0" .. "Numpad9".
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return offset_key(Key::A, code[3] - 'A');
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    // Digit0 is handled apart because the run starts at Digit1: "Digit7" gives Digit1 + 6.
    return code[5] == '0' ? Key::Digit0 : offset_key(Key::Digit1, code[5] - '1');
  }
  if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9') {
    return offset_key(Key::Kp0, code[6] - '0');
  }
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int n = 0;
    // A non-digit sets n to -1, and any digits after it keep n below 1: "F1x" gives -1 and "Fx1"
    // gives -9, so both end as Other.
    for (char c : code.substr(1)) n = (c >= '0' && c <= '9') ? n * 10 + (c - '0') : -1;
    // Without this check "F01" would parse to 1; a leading zero makes the code Other.
    if (code.substr(1).starts_with('0')) n = -1;
    if (n >= 1 && n <= 12) return offset_key(Key::F1, n - 1);
    return Key::Other;
  }
  for (const auto& [name, key] : kNamedCodes) {
    if (name == code) return key;
  }
  return Key::Other;
}

KeyPress key_press(const DomKeyEvent& event) {
  KeyPress press;
  press.key = key_at(event.code);
  press.symbol = decode_character(event.key);
  press.state = event.state;
  press.repeat = event.repeat;
  return press;
}

KeyDownResult key_down(KeyTranslator& translator, const DomKeyEvent& event) {
  KeyDownResult result;
  const KeyPress press = key_press(event);
  // Returning before window_command means a held full-screen key toggles only once.
  if (press.repeat) return result;  // a held key is one press
  result.command = window_command(press);
  // A page command goes to the page alone, and the translator never sees that key.
  if (result.command != WindowCommand::None) return result;
  KeyTranslator::Result down = translator.key_down(press);
  result.codes = std::move(down.codes);
  // The page has no separate text event: the key's character is its text.
  if (down.awaits_text && single_character_length(event.key) != 0) result.codes = translator.text(event.key);
  return result;
}

}  // namespace frontend::web
