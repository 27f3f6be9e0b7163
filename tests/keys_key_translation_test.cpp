// Key presses to BIOS key codes: one table of (key, modifiers, locks, the
// host's text for the press) and the bytes a DOS program reads. Expected
// values are those of the PC BIOS (ASCII, Ctrl and Alt combinations, scan
// codes of the extended keys), not taken from the translator.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "frontend/keys/key_translation.h"
#include "key_bytes.h"

namespace frontend {
namespace {

using test_keys::Bytes;

struct KeyCase {
  const char* name;
  Key key;
  char32_t symbol;   // the layout's character on the key
  uint8_t state;     // modifiers and locks
  const char* text;  // the text the host produces for the press ("" for none)
  Bytes expected;
};

const KeyCase kCases[] = {
    // Characters, from the host's layout.
    {"a", Key::A, U'a', 0, "a", {97}},
    {"shift a", Key::A, U'a', kShift, "A", {65}},
    // Caps Lock never changes a player's key: the letter as with it off.
    {"caps lock a", Key::A, U'a', kCapsLock, "A", {97}},
    {"caps lock shift a", Key::A, U'a', kCapsLock | kShift, "a", {65}},
    {"caps lock e acute", Key::Other, U'\u00E9', kCapsLock, "\u00C9", {0x82}},
    {"caps lock shift e acute", Key::Other, U'\u00E9', kCapsLock | kShift, "\u00E9", {0x90}},
    {"caps lock leaves digits", Key::Digit1, U'1', kCapsLock, "1", {49}},
    {"shift 1", Key::Digit1, U'1', kShift, "!", {33}},
    {"space", Key::Space, U' ', 0, " ", {32}},
    {"azerty A key", Key::Q, U'a', 0, "a", {97}},
    {"azerty altgr @", Key::Digit0, U'\u00E0', kAltGr, "@", {64}},
    {"e acute to cp437", Key::Digit2, U'\u00E9', 0, "\xC3\xA9", {0x82}},
    {"sharp s to cp437", Key::Minus, U'\u00DF', 0, "\xC3\x9F", {0xE1}},
    {"euro sign not in cp437", Key::E, U'e', kAltGr, "\xE2\x82\xAC", {}},
    {"punctuation", Key::Other, U';', 0, ";", {59}},
    // Control keys.
    {"esc", Key::Escape, 0x1B, 0, "", {27}},
    {"shift esc", Key::Escape, 0x1B, kShift, "", {27}},
    {"enter", Key::Enter, U'\r', 0, "", {13}},
    {"ctrl enter", Key::Enter, U'\r', kCtrl, "", {10}},
    {"keypad enter", Key::KpEnter, U'\r', 0, "", {13}},
    {"backspace", Key::Backspace, 8, 0, "", {8}},
    {"ctrl backspace", Key::Backspace, 8, kCtrl, "", {127}},
    {"tab", Key::Tab, U'\t', 0, "", {9}},
    {"shift tab", Key::Tab, U'\t', kShift, "", {0, 0x0F}},
    // Ctrl+letter: 1 to 26, by the layout's letter.
    {"ctrl a", Key::A, U'a', kCtrl, "", {1}},
    {"ctrl z", Key::Z, U'z', kCtrl, "", {26}},
    {"ctrl shift c", Key::C, U'c', kCtrl | kShift, "", {3}},
    {"ctrl caps m", Key::M, U'm', kCtrl | kCapsLock, "", {13}},
    {"azerty ctrl A key", Key::Q, U'a', kCtrl, "", {1}},
    // Alt+letter: 0, the scan code of the key's position; the host's text
    // for the press is not delivered as well.
    {"alt q", Key::Q, U'q', kAlt, "q", {0, 0x10}},
    {"alt p", Key::P, U'p', kAlt, "p", {0, 0x19}},
    {"alt a", Key::A, U'a', kAlt, "a", {0, 0x1E}},
    {"alt l", Key::L, U'l', kAlt, "l", {0, 0x26}},
    {"alt z", Key::Z, U'z', kAlt, "z", {0, 0x2C}},
    {"alt m", Key::M, U'm', kAlt, "m", {0, 0x32}},
    {"alt shift caps a", Key::A, U'a', kAlt | kShift | kCapsLock, "A", {0, 0x1E}},
    {"alt 1", Key::Digit1, U'1', kAlt, "1", {0, 0x78}},
    {"alt 5", Key::Digit5, U'5', kAlt, "5", {0, 0x7C}},
    {"alt 0", Key::Digit0, U'0', kAlt, "0", {0, 0x81}},
    // Function keys: plain, Shift, Ctrl, Alt.
    {"f1", Key::F1, 0, 0, "", {0, 0x3B}},
    {"f10", Key::F10, 0, 0, "", {0, 0x44}},
    {"shift f1", Key::F1, 0, kShift, "", {0, 0x54}},
    {"shift f10", Key::F10, 0, kShift, "", {0, 0x5D}},
    {"ctrl f1", Key::F1, 0, kCtrl, "", {0, 0x5E}},
    {"ctrl f10", Key::F10, 0, kCtrl, "", {0, 0x67}},
    {"alt f1", Key::F1, 0, kAlt, "", {0, 0x68}},
    {"alt f10", Key::F10, 0, kAlt, "", {0, 0x71}},
    {"f11", Key::F11, 0, 0, "", {0, 0x85}},
    {"f12", Key::F12, 0, 0, "", {0, 0x86}},
    {"shift f11", Key::F11, 0, kShift, "", {0, 0x87}},
    {"shift f12", Key::F12, 0, kShift, "", {0, 0x88}},
    {"ctrl f11", Key::F11, 0, kCtrl, "", {0, 0x89}},
    {"ctrl f12", Key::F12, 0, kCtrl, "", {0, 0x8A}},
    {"alt f11", Key::F11, 0, kAlt, "", {0, 0x8B}},
    {"alt f12", Key::F12, 0, kAlt, "", {0, 0x8C}},
    // The grey keys: plain (Shift the same) and Ctrl.
    {"home", Key::Home, 0, 0, "", {0, 0x47}},
    {"up", Key::Up, 0, 0, "", {0, 0x48}},
    {"page up", Key::PageUp, 0, 0, "", {0, 0x49}},
    {"left", Key::Left, 0, 0, "", {0, 0x4B}},
    {"right", Key::Right, 0, 0, "", {0, 0x4D}},
    {"end", Key::End, 0, 0, "", {0, 0x4F}},
    {"down", Key::Down, 0, 0, "", {0, 0x50}},
    {"page down", Key::PageDown, 0, 0, "", {0, 0x51}},
    {"insert", Key::Insert, 0, 0, "", {0, 0x52}},
    {"delete", Key::Delete, 0, 0, "", {0, 0x53}},
    {"shift up", Key::Up, 0, kShift, "", {0, 0x48}},
    {"shift delete", Key::Delete, 0, kShift, "", {0, 0x53}},
    {"ctrl home", Key::Home, 0, kCtrl, "", {0, 0x77}},
    {"ctrl up", Key::Up, 0, kCtrl, "", {0, 0x8D}},
    {"ctrl page up", Key::PageUp, 0, kCtrl, "", {0, 0x84}},
    {"ctrl left", Key::Left, 0, kCtrl, "", {0, 0x73}},
    {"ctrl right", Key::Right, 0, kCtrl, "", {0, 0x74}},
    {"ctrl end", Key::End, 0, kCtrl, "", {0, 0x75}},
    {"ctrl down", Key::Down, 0, kCtrl, "", {0, 0x91}},
    {"ctrl page down", Key::PageDown, 0, kCtrl, "", {0, 0x76}},
    {"ctrl insert", Key::Insert, 0, kCtrl, "", {0, 0x92}},
    {"ctrl delete", Key::Delete, 0, kCtrl, "", {0, 0x93}},
    // The keypad: digits with Num Lock (whatever text the host adds), the
    // grey keys' codes without it; Shift turns Num Lock round.
    {"keypad 7 num lock", Key::Kp7, 0, kNumLock, "7", {'7'}},
    {"keypad 0 num lock", Key::Kp0, 0, kNumLock, "0", {'0'}},
    {"keypad point num lock", Key::KpPeriod, 0, kNumLock, ".", {'.'}},
    {"keypad 7", Key::Kp7, 0, 0, "", {0, 0x47}},
    {"keypad 8", Key::Kp8, 0, 0, "", {0, 0x48}},
    {"keypad 9", Key::Kp9, 0, 0, "", {0, 0x49}},
    {"keypad 4", Key::Kp4, 0, 0, "", {0, 0x4B}},
    {"keypad 6", Key::Kp6, 0, 0, "", {0, 0x4D}},
    {"keypad 1", Key::Kp1, 0, 0, "", {0, 0x4F}},
    {"keypad 2", Key::Kp2, 0, 0, "", {0, 0x50}},
    {"keypad 3", Key::Kp3, 0, 0, "", {0, 0x51}},
    {"keypad 0", Key::Kp0, 0, 0, "", {0, 0x52}},
    {"keypad point", Key::KpPeriod, 0, 0, "", {0, 0x53}},
    {"keypad 5 without num lock", Key::Kp5, 0, 0, "", {}},
    {"shift keypad 7 num lock", Key::Kp7, 0, kNumLock | kShift, "", {0, 0x47}},
    {"shift keypad 7", Key::Kp7, 0, kShift, "7", {'7'}},
    {"ctrl keypad 9", Key::Kp9, 0, kCtrl, "", {0, 0x84}},
    {"keypad star", Key::KpMultiply, 0, kNumLock, "*", {'*'}},
    {"keypad minus", Key::KpMinus, 0, 0, "-", {'-'}},
    {"keypad plus", Key::KpPlus, 0, 0, "+", {'+'}},
    {"keypad slash", Key::KpDivide, 0, 0, "/", {'/'}},
    // Keys that give nothing.
    {"shift alone", Key::Modifier, 0, kShift, "", {}},
    {"caps lock key", Key::Modifier, 0, kCapsLock, "", {}},
    {"print screen", Key::PrintScreen, 0, 0, "", {}},
    {"alt enter", Key::Enter, U'\r', kAlt, "", {}},
    {"ctrl punctuation", Key::Other, U';', kCtrl, "", {}},
};

// What the game reads for a key-down and the text the host gave for it.
Bytes press_and_type(KeyTranslator& translator, const KeyPress& press, const std::string& text) {
  KeyCodes keys = translator.key_down(press).codes;
  if (!text.empty()) {
    const KeyCodes more = translator.text(text);
    keys.insert(keys.end(), more.begin(), more.end());
  }
  return test_keys::bytes_read(keys);
}

Bytes text_bytes(std::string_view utf8) { return test_keys::bytes_read(text_to_codes(utf8)); }

TEST(KeyTranslation, TableOfPresses) {
  for (const KeyCase& c : kCases) {
    KeyTranslator translator;
    const KeyPress press{c.key, c.symbol, c.state, false};
    EXPECT_EQ(press_and_type(translator, press, c.text), c.expected) << c.name;
  }
}

TEST(KeyTranslation, EachPressOnceInASequence) {
  // One translator through a run of presses: what a key-down delivers
  // swallows its text, and the next press's text is not swallowed.
  KeyTranslator t;
  EXPECT_EQ(press_and_type(t, {Key::A, U'a', kAlt, false}, "a"), (Bytes{0, 0x1E}));
  EXPECT_EQ(press_and_type(t, {Key::B, U'b', 0, false}, "b"), (Bytes{98}));
  EXPECT_EQ(press_and_type(t, {Key::Kp1, 0, kNumLock, false}, "1"), (Bytes{'1'}));
  EXPECT_EQ(press_and_type(t, {Key::C, U'c', 0, false}, "c"), (Bytes{99}));
  EXPECT_EQ(press_and_type(t, {Key::Escape, 0x1B, 0, false}, ""), (Bytes{27}));
  EXPECT_EQ(press_and_type(t, {Key::D, U'd', 0, false}, "d"), (Bytes{100}));
}

TEST(KeyTranslation, HostRepeatsGiveNothing) {
  // The PC's own repeat is timed by the frontend; the host's repeated
  // key-downs and their text are dropped.
  KeyTranslator t;
  EXPECT_EQ(press_and_type(t, {Key::A, U'a', 0, false}, "a"), (Bytes{97}));
  EXPECT_EQ(press_and_type(t, {Key::A, U'a', 0, true}, "a"), Bytes{});
  EXPECT_EQ(press_and_type(t, {Key::Up, 0, 0, true}, ""), Bytes{});
  EXPECT_EQ(press_and_type(t, {Key::B, U'b', 0, false}, "b"), (Bytes{98}));
}

TEST(KeyTranslation, DeadKeyThenLetterGivesTheComposedCharacter) {
  // A dead key gives no text of its own; the composed character comes with
  // the next key.
  KeyTranslator t;
  EXPECT_EQ(press_and_type(t, {Key::Other, U'^', 0, false}, ""), Bytes{});
  EXPECT_EQ(press_and_type(t, {Key::E, U'e', 0, false}, "\xC3\xAA"), (Bytes{0x88}));  // ê
}

TEST(KeyTranslation, TextToCodePage437) {
  EXPECT_EQ(text_bytes("Ab1"), (Bytes{'A', 'b', '1'}));
  EXPECT_EQ(text_bytes("\xC3\xA9\xC3\xA0\xC3\xA7"), (Bytes{0x82, 0x85, 0x87}));  // é à ç
  EXPECT_EQ(text_bytes("\xC2\xB0"), (Bytes{0xF8}));                              // °
  EXPECT_EQ(text_bytes("\xE2\x82\xAC"), Bytes{});                                // € is not there
  EXPECT_EQ(text_bytes("\x01\x7F\t"), Bytes{});                                  // controls
  EXPECT_EQ(text_bytes("\xC3"), Bytes{});                                        // cut short
  EXPECT_EQ(text_bytes("\xFFx"), (Bytes{'x'}));                                  // broken byte
}

TEST(KeyTranslation, WindowCommands) {
  EXPECT_EQ(window_command({Key::Enter, U'\r', kAlt, false}), WindowCommand::ToggleFullScreen);
  EXPECT_EQ(window_command({Key::Enter, U'\r', kAltGr, false}), WindowCommand::ToggleFullScreen);
  EXPECT_EQ(window_command({Key::KpEnter, U'\r', kAlt, false}), WindowCommand::ToggleFullScreen);
  EXPECT_EQ(window_command({Key::PrintScreen, 0, 0, false}), WindowCommand::SaveScreenshot);
  EXPECT_EQ(window_command({Key::PrintScreen, 0, kShift, false}), WindowCommand::SaveScreenshot);
  EXPECT_EQ(window_command({Key::Enter, U'\r', 0, false}), WindowCommand::None);
  EXPECT_EQ(window_command({Key::Enter, U'\r', kCtrl, false}), WindowCommand::None);
  EXPECT_EQ(window_command({Key::A, U'a', kAlt, false}), WindowCommand::None);
}

}  // namespace
}  // namespace frontend
