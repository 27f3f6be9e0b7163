// The window's icon: the program's own, the picture desktops show in their
// menu, built into the program.
#pragma once

#include <SDL.h>

namespace frontend::sdl {

// Gives `window` the icon; a window without one still works, so a failure
// is only skipped.
void set_window_icon(SDL_Window* window);

}  // namespace frontend::sdl
