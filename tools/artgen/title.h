// The title picture shown while the game waits for a key: the name in big
// gold letters over a stadium at dusk, runners on the track, and the
// invitation to press a key.
#pragma once

#include "canvas.h"

namespace artgen {

Canvas draw_title();

}  // namespace artgen
