// SDL's key events as the translator's own key presses.
#pragma once

#include <SDL.h>

#include "frontend/keys/key_translation.h"

namespace frontend::sdl {

Key key_at(SDL_Scancode scancode);
KeyPress key_press(const SDL_KeyboardEvent& event);

}  // namespace frontend::sdl
