// Browser key events to BIOS key codes: one table of (KeyboardEvent.code,
// .key, modifiers, repeat) and the bytes a DOS program reads, or the page's
// own command. Expected values are the PC BIOS's, not taken from the code.
#include <gtest/gtest.h>

#include "frontend/web/dom_keys.h"
#include "key_bytes.h"

namespace frontend::web {
namespace {

// One table row: the event's physical key code, the layout's key text, a modifier mask built from
// the k-prefixed flags, whether the browser marked it as an auto-repeat, the bytes a program is
// expected to read back, and the page command expected instead of or beside them.
struct DomKeyCase {
  const char* name;
  const char* code;
  const char* key;
  uint8_t state;
  bool repeat;
  test_keys::Bytes expected;
  // Defaulted so that every row except the three page-command rows can leave it out of its brace
  // list.
  WindowCommand command = WindowCommand::None;
};

// An empty expected list means the game reads nothing, and a two-byte row such as {0, 0x48} is the
// extended form with a zero first byte. The caps-lock row expects 97 although key is "A", and the
// AZERTY row expects 97 from "KeyQ", so the character follows neither key's text nor the physical
// key alone. The held Alt+Enter row expects no bytes and no command.
const DomKeyCase kCases[] = {
    // Characters come from the layout's key.
    {"letter", "KeyA", "a", 0, false, {97}},
    {"shifted letter", "KeyA", "A", kShift, false, {65}},
    {"caps lock leaves a player's letter", "KeyA", "A", kCapsLock, false, {97}},
    {"azerty A on the Q key", "KeyQ", "a", 0, false, {97}},
    {"digit", "Digit4", "4", 0, false, {52}},
    {"azerty digit row without shift", "Digit2", "\xC3\xA9", 0, false, {0x82}},
    {"altgr character", "Digit0", "@", kAltGr, false, {64}},
    {"minus", "Minus", "-", 0, false, {45}},
    {"equals", "Equal", "=", 0, false, {61}},
    {"punctuation key", "Quote", "'", 0, false, {39}},
    {"space", "Space", " ", 0, false, {32}},
    {"character beyond code page 437", "KeyE", "\xE2\x82\xAC", kAltGr, false, {}},
    {"dead key", "BracketLeft", "Dead", 0, false, {}},
    // Keys by position.
    {"escape", "Escape", "Escape", 0, false, {27}},
    {"enter", "Enter", "Enter", 0, false, {13}},
    {"keypad enter", "NumpadEnter", "Enter", 0, false, {13}},
    {"backspace", "Backspace", "Backspace", 0, false, {8}},
    {"tab", "Tab", "Tab", 0, false, {9}},
    {"shift tab", "Tab", "Tab", kShift, false, {0, 0x0F}},
    {"arrow up", "ArrowUp", "ArrowUp", 0, false, {0, 0x48}},
    {"arrow down", "ArrowDown", "ArrowDown", 0, false, {0, 0x50}},
    {"arrow left", "ArrowLeft", "ArrowLeft", 0, false, {0, 0x4B}},
    {"arrow right", "ArrowRight", "ArrowRight", 0, false, {0, 0x4D}},
    {"home", "Home", "Home", 0, false, {0, 0x47}},
    {"end", "End", "End", 0, false, {0, 0x4F}},
    {"page up", "PageUp", "PageUp", 0, false, {0, 0x49}},
    {"page down", "PageDown", "PageDown", 0, false, {0, 0x51}},
    {"insert", "Insert", "Insert", 0, false, {0, 0x52}},
    {"delete", "Delete", "Delete", 0, false, {0, 0x53}},
    {"f1", "F1", "F1", 0, false, {0, 0x3B}},
    {"f10", "F10", "F10", 0, false, {0, 0x44}},
    {"f11", "F11", "F11", 0, false, {0, 0x85}},
    {"f12", "F12", "F12", 0, false, {0, 0x86}},
    {"shift f1", "F1", "F1", kShift, false, {0, 0x54}},
    {"f13 has no code", "F13", "F13", 0, false, {}},
    {"ctrl letter", "KeyC", "c", kCtrl, false, {3}},
    {"alt letter", "KeyQ", "q", kAlt, false, {0, 0x10}},
    {"keypad digit, num lock on", "Numpad7", "7", kNumLock, false, {55}},
    {"keypad digit, num lock off", "Numpad7", "Home", 0, false, {0, 0x47}},
    {"keypad plus", "NumpadAdd", "+", kNumLock, false, {43}},
    {"shift alone", "ShiftLeft", "Shift", kShift, false, {}},
    // A held key is one press.
    {"auto-repeat of a letter", "KeyA", "a", 0, true, {}},
    {"auto-repeat of an arrow", "ArrowUp", "ArrowUp", 0, true, {}},
    // The page's own commands never reach the game.
    {"alt enter", "Enter", "Enter", kAlt, false, {}, WindowCommand::ToggleFullScreen},
    {"print screen", "PrintScreen", "PrintScreen", 0, false, {}, WindowCommand::SaveScreenshot},
    {"held alt enter", "Enter", "Enter", kAlt, true, {}, WindowCommand::None},
};

class DomKeyTest : public testing::TestWithParam<DomKeyCase> {};

// Each row gets a new KeyTranslator, so nothing one row does can carry into the next, and the
// order of kCases does not matter.
TEST_P(DomKeyTest, GivesTheBiosCodes) {
  const DomKeyCase& c = GetParam();
  KeyTranslator translator;
  const KeyDownResult result = key_down(translator, {c.code, c.key, c.state, c.repeat});
  // Bytes and command are both checked on every row, so a command row also proves that nothing
  // reaches the game, and a byte row proves that no command fires.
  EXPECT_EQ(test_keys::bytes_read(result.codes), c.expected);
  EXPECT_EQ(result.command, c.command);
}

// Parameter names may hold only letters, digits and underscores, so each other character becomes
// '_'. For example, "keypad digit, num lock on" becomes "keypad_digit__num_lock_on". Two rows that
// differ only in punctuation would give the same name.
INSTANTIATE_TEST_SUITE_P(Keys, DomKeyTest, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    // isalnum on a negative char is undefined behaviour, hence the cast to unsigned char.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

}  // namespace
}  // namespace frontend::web
