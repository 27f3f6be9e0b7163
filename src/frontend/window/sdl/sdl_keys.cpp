/*
 * Turns SDL keyboard events into the frontend's KeyPress: key_at maps the physical scancode to a
 * Key, and key_press adds the character the key types and the modifier and lock flags.
 */
#include "frontend/window/sdl/sdl_keys.h"

namespace frontend::sdl {

namespace {

// Steps through a run of Key enumerators by number, so each run must keep SDL's order of the same
// keys.
Key offset_key(Key first, int n) { return static_cast<Key>(static_cast<int>(first) + n); }

}  // namespace

Key key_at(SDL_Scancode sc) {
  // SDL_SCANCODE_C is two past SDL_SCANCODE_A, so it becomes the Key two past Key::A.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return offset_key(Key::A, sc - SDL_SCANCODE_A);
  // SDL orders the digit row 1 to 9 then 0, so 0 lands nine places after Digit1.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return offset_key(Key::Digit1, sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return offset_key(Key::F1, sc - SDL_SCANCODE_F1);
  // SDL puts the keypad's 0 after its 9, so it is matched on its own below.
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return offset_key(Key::Kp1, sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN: return Key::Enter;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_KP_0: return Key::Kp0;
    case SDL_SCANCODE_KP_PERIOD: return Key::KpPeriod;
    case SDL_SCANCODE_KP_ENTER: return Key::KpEnter;
    case SDL_SCANCODE_KP_PLUS: return Key::KpPlus;
    case SDL_SCANCODE_KP_MINUS: return Key::KpMinus;
    case SDL_SCANCODE_KP_MULTIPLY: return Key::KpMultiply;
    case SDL_SCANCODE_KP_DIVIDE: return Key::KpDivide;
    case SDL_SCANCODE_PRINTSCREEN: return Key::PrintScreen;
    // Modifier and lock keys all become one Key::Modifier; which of them are down reaches the game
    // through the state flags of key_press instead.
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_CAPSLOCK: case SDL_SCANCODE_NUMLOCKCLEAR: case SDL_SCANCODE_SCROLLLOCK:
    case SDL_SCANCODE_MODE:
      return Key::Modifier;
    default: return Key::Other;
  }
}

KeyPress key_press(const SDL_KeyboardEvent& event) {
  KeyPress press;
  press.key = key_at(event.keysym.scancode);
  const SDL_Keycode sym = event.keysym.sym;
  // A character is kept only when the keycode is not built from a scancode and lies in Unicode's
  // range; otherwise the symbol stays as default.
  if ((sym & SDLK_SCANCODE_MASK) == 0 && sym > 0 && sym < 0x110000) press.symbol = static_cast<char32_t>(sym);
  const Uint16 mod = event.keysym.mod;
  if ((mod & KMOD_SHIFT) != 0) press.state |= kShift;
  if ((mod & KMOD_CTRL) != 0) press.state |= kCtrl;
  // Only the left Alt counts as Alt; the right Alt and the Mode key both count as AltGr.
  if ((mod & KMOD_LALT) != 0) press.state |= kAlt;
  if ((mod & (KMOD_RALT | KMOD_MODE)) != 0) press.state |= kAltGr;
  if ((mod & KMOD_CAPS) != 0) press.state |= kCapsLock;
  if ((mod & KMOD_NUM) != 0) press.state |= kNumLock;
  press.repeat = event.repeat != 0;
  return press;
}

}  // namespace frontend::sdl
