// Gamepads through SDL's game controller support: each pad plugged in
// (before the window opened or during the sitting) is opened and becomes a
// buzzer; its face and shoulder buttons press it (see pad_buzzers.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

#include "frontend/window/pad_buzzers.h"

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

 private:
  void plug(int device_index);
  void unplug(SDL_JoystickID instance);

  bool on_ = false;
  PadBuzzers pads_;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace frontend::sdl
