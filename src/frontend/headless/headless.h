// The headless frontend: the game on the console (standard input and
// output), or on a key script and a virtual clock. No display, no sound
// device; the picture can be saved as PNG, the card's sound as WAV.
#pragma once

#include "frontend/session/options.h"
#include "frontend/session/session.h"

namespace frontend {

// `extras`: what the program adds to the session (see SessionExtras).
int run_headless(const Options& options, const SessionExtras& extras = {});

}  // namespace frontend
