// The terminal frontend: the game in the terminal it was started from, for
// when there is no display (or with --terminal). The game's questions are
// the console's own text on standard output; the graphics phase is drawn
// with coloured half-block characters on the terminal's alternate screen,
// and so are the results (the game's table with the photo finish, the
// standings and the prompt around it) and, with --party, the whole sitting
// (see painter.h); keys are read raw from standard input. When standard
// output is not a terminal nothing is drawn.
#pragma once

#include "frontend/session/options.h"
#include "frontend/session/session.h"
#include "frontend/sound/audio_output.h"

namespace frontend::terminal {

// `start_audio` plays the sound card on the host, when the build has a way
// to (may be empty).
// `extras`: what the program adds to the session (see SessionExtras).
int run_terminal(const Options& options, const AudioStarter& start_audio, const SessionExtras& extras = {});

}  // namespace frontend::terminal
