// The window frontend run in this process, on a thread of its own, in the X
// server the program runs in (tests/sdl/in_xvfb.sh): a test or a benchmark
// types keys as SDL events, plugs SDL virtual pads and presses their
// buttons, and reads what the game wrote on standard output, which is
// caught in a file meanwhile. Each wait is bounded; what went wrong is kept
// in error().
#pragma once

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "frontend/session/options.h"

namespace testing_support {

class WindowRun {
 public:
  // Starts the window with `options` in a fresh working directory (a game
  // without a sound card, 5 hits when no distance is given).
  WindowRun(frontend::Options options, const std::filesystem::path& data_dir);
  // Closes the window if it is still open, and gives standard output back.
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // What the program wrote on standard output so far.
  std::string output() const;
  int count(const std::string& text) const;
  // Waits up to `limit` for `done`; false (error() saying why) when it did
  // not come or the window ended first.
  bool wait_for(const std::function<bool()>& done, const std::string& what,
                std::chrono::milliseconds limit = std::chrono::seconds(15));
  bool wait_said(const std::string& text, int times = 1);

  // A key as the window gets it: down (with its text for a character), up.
  void type(char c);
  void key(SDL_Scancode scancode, SDL_Keycode sym);
  void key_down(SDL_Scancode scancode, SDL_Keycode sym);
  void key_up(SDL_Scancode scancode, SDL_Keycode sym);

  // Waits for the window to end (the host's Esc): its exit status, or
  // nothing (error() saying why).
  std::optional<int> wait_end(std::chrono::milliseconds limit = std::chrono::seconds(10));

  const std::string& error() const { return error_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path old_dir_;
  int saved_stdout_ = -1;
  std::thread thread_;
  std::optional<int> status_;
  bool ended_ = false;
  std::string error_;
};

// A virtual gamepad (SDL's virtual joysticks), plugged in on creation and
// ready once the window has opened it (else plugged() is false); SDL must
// be running (a WindowRun).
class VirtualPad {
 public:
  VirtualPad();
  ~VirtualPad();  // unplugs it
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool plugged() const { return joystick_ != nullptr; }
  // A button down and up, each held until SDL has turned it into the
  // window's event (a busy machine may look at the pads late). False when
  // the window did not see it.
  bool press(SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_A);
  void set(SDL_GameControllerButton button, bool down);
  // Waits until SDL has seen as many button changes of this pad as were set.
  bool wait_seen();

 private:
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID instance_ = -1;
  int changes_ = 0;
};

}  // namespace testing_support
