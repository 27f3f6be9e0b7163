// The keyboard check (--check-keys) in the window: the window's own screen,
// not the game's. Keys light while held (SDL reports each key down and up),
// gamepads while a buzzing button is held, phones (--buzzers) for a moment
// at each press. The count is also in the window's title; on leaving, the
// most keys held at once is written on standard output.
#pragma once

namespace frontend {
class Session;
}

namespace frontend::sdl {

class Display;

// Runs until Esc or the window is closed; returns the exit status (0).
int run_key_check(Session& session, Display& display);

}  // namespace frontend::sdl
