// The keyboard check (--check-keys) in the terminal: the check's screen on
// the terminal's alternate screen. A terminal reports key presses but not
// releases (the kitty protocol's releases are not taken here yet), so each
// press lights its key for a moment and the screen says releases cannot be
// seen; phones (--buzzers) light at each press as in the window.
#pragma once

#include <string>

#include "frontend/session/options.h"
#include "pc/text_screen.h"

namespace frontend::terminal {

// The 80 x 25 text screen as terminal output: each row placed with a cursor
// move, its colours as SGR codes, its characters in UTF-8.
std::string text_screen_to_ansi(const pc::TextScreen::Snapshot& screen);

// Runs until Esc (or the end of the input); returns the exit status.
int run_terminal_key_check(const Options& options);

}  // namespace frontend::terminal
