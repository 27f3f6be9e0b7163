#include "frontend/window/sdl/sdl_pads.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "frontend/keys/buzzer_codes.h"

namespace frontend::sdl {

namespace {

// How often the pads are looked at: while they are in use (a button moved
// in the last two seconds; a button is down for tens of milliseconds at
// the fastest mashing, and USB pads report every 1 to 8 ms), while they are
// plugged in but still (the first press after a rest is seen a little
// later: each look is a wake-up of the window), and for a pad plugged in
// when there is none.
constexpr int64_t kBusyLookUs = 8'000;
constexpr int64_t kStillLookUs = 24'000;
constexpr int64_t kStillAfterUs = 2'000'000;
constexpr int64_t kPlugLookUs = 250'000;

PadButton pad_button(Uint8 button) {
  return button <= SDL_CONTROLLER_BUTTON_TOUCHPAD ? static_cast<PadButton>(button) : PadButton::Other;
}

}  // namespace

SdlPads::SdlPads(buzzers::CodePool& codes) : pads_(codes) {
  // Pads keep buzzing when the window loses the focus: a player's button is
  // no key typed into another program.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The window looks at the pads itself (look()), so that SDL's waits for
  // events do not poll them every millisecond.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "martelo: no gamepads (%s)\n", SDL_GetError());
    return;
  }
  on_ = true;
  // The pads already plugged in come as "added" events too.
}

SdlPads::~SdlPads() {
  for (const auto& [instance, controller] : open_) SDL_GameControllerClose(controller);
  if (on_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlPads::look_in_ms(int64_t now_us) const {
  if (!on_) return -1;
  return static_cast<int>(std::clamp<int64_t>((next_look_us_ - now_us + 999) / 1000, 0, kPlugLookUs / 1000));
}

void SdlPads::look(int64_t now_us) {
  if (!on_ || now_us < next_look_us_) return;
  SDL_JoystickUpdate();
  if (moved_) last_move_us_ = now_us;
  moved_ = false;
  const int64_t interval = open_.empty()                            ? kPlugLookUs
                           : now_us - last_move_us_ < kStillAfterUs ? kBusyLookUs
                                                                    : kStillLookUs;
  next_look_us_ = now_us + interval;
}

void SdlPads::plug(int device_index) {
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device_index);
  if (instance < 0 || open_.count(instance) != 0) return;
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (controller == nullptr) return;
  open_[instance] = controller;
  char guid[33];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device_index), guid, sizeof guid);
  const char* serial = SDL_GameControllerGetSerial(controller);
  const char* name = SDL_GameControllerName(controller);
  const auto code = pads_.plugged(instance, guid, serial != nullptr ? serial : "");
  if (code) {
    std::fprintf(stderr, "martelo: gamepad \"%s\" is buzzer %d\n", name != nullptr ? name : "?",
                 *buzzers::buzzer_number(*code) + 1);
  } else {
    std::fprintf(stderr, "martelo: gamepad \"%s\" left out: every buzzer is taken\n", name != nullptr ? name : "?");
  }
}

void SdlPads::unplug(SDL_JoystickID instance) {
  const auto it = open_.find(instance);
  if (it == open_.end()) return;
  SDL_GameControllerClose(it->second);
  open_.erase(it);
  pads_.unplugged(instance);
}

std::optional<uint8_t> SdlPads::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      plug(event.cdevice.which);
      return std::nullopt;
    case SDL_CONTROLLERDEVICEREMOVED:
      unplug(event.cdevice.which);
      return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN:
      moved_ = true;
      return pads_.button_down(event.cbutton.which, pad_button(event.cbutton.button));
    case SDL_CONTROLLERBUTTONUP:
      moved_ = true;
      pads_.button_up(event.cbutton.which, pad_button(event.cbutton.button));
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace frontend::sdl
