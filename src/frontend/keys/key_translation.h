// Key presses of a modern keyboard, as the BIOS key codes a DOS program read.
//
// Characters come by symbol, from the host's own layout (its text input), so
// an AZERTY "A" key gives 97; beyond ASCII they are taken in code page 437
// where it has them, else dropped. Keys that are not characters (Esc, Enter,
// arrows, F-keys, the keypad, Ctrl and Alt combinations) come by position and
// their codes are worked out here from the key and its modifiers.
//
// Caps Lock never changes a player's key: letters arrive as with Caps Lock
// off (Shift still shifts), so a lock pressed by mistake does not leave every
// letter player without their key.
//
// A press reaches the translator as a key-down and, for most printable keys,
// then as text. The translator delivers each press once: a key-down that it
// answers itself swallows the text that follows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/key_code.h"

namespace frontend {

// Keys by position on a US PC keyboard (the host's scan code).
enum class Key : uint8_t {
  Other,  // a key with no code of its own: its text, if any, is the key
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Minus, Equals, Space,
  Escape, Enter, Backspace, Tab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Insert, Delete, Home, End, PageUp, PageDown, Up, Down, Left, Right,
  Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9, KpPeriod,
  KpEnter, KpPlus, KpMinus, KpMultiply, KpDivide,
  PrintScreen,
  Modifier,  // Shift, Ctrl, Alt, the locks: no code
};

// Modifier and lock bits.
enum : uint8_t {
  kShift = 1 << 0,
  kCtrl = 1 << 1,
  kAlt = 1 << 2,    // the left Alt; the right one is AltGr, a layout's third level
  kAltGr = 1 << 3,
  kCapsLock = 1 << 4,
  kNumLock = 1 << 5,
};

struct KeyPress {
  Key key = Key::Other;
  char32_t symbol = 0;  // the layout's character on the key, unshifted (0: none)
  uint8_t state = 0;    // modifier and lock bits
  bool repeat = false;  // the host's own key repeat
};

// The key presses one host event gives (text input may carry several).
using KeyCodes = std::vector<pc::KeyCode>;

// What the window does itself instead of passing a key to the game.
enum class WindowCommand { None, ToggleFullScreen, SaveScreenshot };

// Alt+Enter and Print Screen never reached a DOS program as keys.
WindowCommand window_command(const KeyPress& press);

class KeyTranslator {
 public:
  struct Result {
    KeyCodes codes;           // empty: nothing for the game (yet)
    bool awaits_text = false; // the codes will come with the press's text
  };

  // A key-down. Host repeats give nothing and swallow their text: the PC's
  // own repeat is timed by the frontend.
  Result key_down(const KeyPress& press);
  // The text a key-down produced, UTF-8.
  KeyCodes text(std::string_view utf8);

 private:
  bool swallow_text_ = false;
  bool caps_lock_ = false;  // at the last key-down
};

// The key of a key-down that is not its text; nothing when the key gives its
// character through the text, or nothing at all.
std::optional<pc::KeyCode> code_by_position(const KeyPress& press, bool& awaits_text);

// UTF-8 text to code page 437 characters; characters it lacks are dropped,
// and so are control characters. With `undo_caps_lock`, letters change case back
// to what the key gives with Caps Lock off.
KeyCodes text_to_codes(std::string_view utf8, bool undo_caps_lock = false);

}  // namespace frontend
