// Gamepads through SDL's game controller support: each pad plugged in
// (before the window opened or during the sitting) is opened and becomes a
// buzzer; its face and shoulder buttons press it (see pad_buzzers.h).
//
// SDL would look at the pads every millisecond of every wait for events
// while one is plugged in, a few per cent of a core for an idle race; here the
// window looks at them itself: every 8 ms while they are in use, every
// 24 ms while they are still (a press lasts tens of milliseconds), and a few
// times a second for pads plugged in.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

#include "frontend/buzzers/pad_buzzers.h"

namespace frontend::sdl {

class SdlPads {
 public:
  // Starts SDL's game controller support; without it (told on standard
  // error) there are no pads and the rest goes on.
  explicit SdlPads(buzzers::CodePool& codes);
  ~SdlPads();
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  // Takes the controller events (others are left alone): the buzzer code a
  // press gives, if any.
  std::optional<uint8_t> handle(const SDL_Event& event);

  const PadBuzzers& pads() const { return pads_; }

  // The milliseconds until the pads are next to be looked at (-1: never,
  // there is no pad support), and the look itself, when due (the pads'
  // changes then come as events).
  int look_in_ms(int64_t now_us) const;
  void look(int64_t now_us);

 private:
  void plug(int device_index);
  void unplug(SDL_JoystickID instance);

  bool on_ = false;
  int64_t next_look_us_ = 0;
  bool moved_ = false;  // a button moved since the last look
  int64_t last_move_us_ = -1'000'000'000;
  PadBuzzers pads_;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace frontend::sdl
