// Browser key events (KeyboardEvent) as BIOS keys, through the same
// translation table as the window (key_translation.h).
//
// `code` names the physical key ("KeyA", "ArrowUp", "Numpad5"), `key` the
// layout's character or the key's name ("a", "é", "Enter", "Dead"). A key
// whose code comes from its character gets it from `key`, the browser's
// counterpart of the window's text input.
#pragma once

#include <cstdint>
#include <string_view>

#include "frontend/keys/key_translation.h"

namespace frontend::web {

// The modifier and lock bits of a key event, as the page passes them: the
// bits of key_translation.h (kShift, kCtrl, kAlt, kAltGr, kCapsLock, kNumLock).
struct DomKeyEvent {
  std::string_view code;
  std::string_view key;
  uint8_t state = 0;
  bool repeat = false;
};

Key key_at(std::string_view code);

// The translator's view of the event; `symbol` is `key` when it is one
// character.
KeyPress key_press(const DomKeyEvent& event);

// What one key-down gives the game: its codes, or the page's own command
// (full screen, a picture of the screen). A held key's repeats give nothing.
struct KeyDownResult {
  KeyCodes codes;
  WindowCommand command = WindowCommand::None;
};
KeyDownResult key_down(KeyTranslator& translator, const DomKeyEvent& event);

}  // namespace frontend::web
