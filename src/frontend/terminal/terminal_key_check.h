// The keyboard check (--check-keys) in the terminal: the check's screen on
// the terminal's alternate screen. Where the terminal reports key events
// (the kitty keyboard protocol) keys light while held, as in the window;
// elsewhere it reports presses only, so each press lights its key for a
// moment and the screen says releases cannot be seen. Phones (--buzzers)
// light at each press.
#pragma once

#include <string>

#include "frontend/session/options.h"
#include "frontend/session/session.h"
#include "pc/text_screen.h"

namespace frontend::terminal {

// The 80 x 25 text screen as terminal output: each row placed with a cursor
// move, its colours as SGR codes, its characters in UTF-8.
std::string text_screen_to_ansi(const pc::TextScreen::Snapshot& screen);

// Runs until Esc (or the end of the input); returns the exit status.
int run_terminal_key_check(const Options& options, const SessionExtras& extras);

}  // namespace frontend::terminal
