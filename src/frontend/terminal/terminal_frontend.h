// The terminal frontend: the game in the terminal it was started from, for
// when there is no display (or with --terminal). The text phases are the
// console's own text on standard output; the graphics phase is drawn with
// coloured half-block characters on the terminal's alternate screen; keys
// are read raw from standard input. When standard output is not a terminal
// no picture is drawn.
#pragma once

#include "frontend/sound/audio_output.h"
#include "frontend/session/options.h"

namespace frontend::terminal {

// `start_audio` plays the sound card on the host, when the build has a way
// to (may be empty).
int run_terminal(const Options& options, const AudioStarter& start_audio);

}  // namespace frontend::terminal
