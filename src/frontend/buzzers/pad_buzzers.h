// Gamepads as buzzers, without SDL: each connected pad is one buzzer whose
// code comes from the sitting's code pool, shared with the phones.
//
// A pad is known by an instance number that is new each time it is plugged
// in, so a returning pad is matched by what stays: its GUID (make and
// model), its serial number where it has one, and its place among the pads
// alike present at once ("pad:<guid>/<serial>#<k>", the lowest k not
// taken). Of two identical pads, the one unplugged and plugged back gets the
// place it left, and so its code.
//
// The pad is pressed when its first buzzing button goes down, and released
// when the last one comes up: rolling two buttons is no faster than tapping
// one, as with a key. Face buttons and shoulder buttons buzz; Start, Back,
// Guide, the sticks' clicks and the cross do nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

namespace buzzers {
class CodePool;
}

// The buttons of the common pad layout (SDL's game controller order).
enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Misc,
  Paddle1,
  Paddle2,
  Paddle3,
  Paddle4,
  Touchpad,
  Other,
};

// True for the buttons that press a pad's buzzer.
bool buzzes(PadButton button);

class PadBuzzers {
 public:
  explicit PadBuzzers(buzzers::CodePool& codes);

  // A pad was plugged in. Its code, or nothing when every code belongs to a
  // buzzer that is present (the pad then does nothing).
  std::optional<uint8_t> plugged(int instance, const std::string& guid, const std::string& serial);
  // The pad went away; its code stays reserved for it.
  void unplugged(int instance);

  // A button went down: the code to press, when the pad's buzzer goes down.
  std::optional<uint8_t> button_down(int instance, PadButton button);
  void button_up(int instance, PadButton button);

  struct Pad {
    int instance = 0;
    std::string identity;
    std::optional<uint8_t> code;
    uint32_t held = 0;  // bits of the buzzing buttons held
  };
  // The pads present, in the order they came.
  const std::vector<Pad>& pads() const { return pads_; }

 private:
  Pad* find(int instance);

  buzzers::CodePool& codes_;
  std::vector<Pad> pads_;
};

}  // namespace frontend
