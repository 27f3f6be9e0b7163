// The headless frontend: the game on the console (standard input and
// output), or on a key script and a virtual clock. No display, no sound
// device; the picture can be saved as PNG, the card's sound as WAV.
#pragma once

#include "frontend/session/options.h"

namespace frontend {

int run_headless(const Options& options);

}  // namespace frontend
