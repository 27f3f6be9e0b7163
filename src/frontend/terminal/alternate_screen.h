// The terminal's alternate screen, where the frontend draws (the race's
// picture, the lobby, the results around the game's table), and the way
// back to the shell's screen on every way out: exit(), the signals that end
// the program, and a stop (Ctrl+Z), which the painter takes between two
// frames and comes back from with everything drawn again.
#pragma once

namespace frontend::terminal {

// Alternate screen on, cursor hidden, cleared, key events as the terminal
// has them there. Marks it shown for the exit paths.
void enter_alternate_screen();
// Back to the shell's screen, if the alternate one is shown. Safe in a
// signal handler.
void leave_alternate_screen();
bool alternate_screen_shown();

// The painter's wake-up pipe's writing end (-1: none), written by the
// window-size signal's handler and by a stop request.
void set_painter_wake_fd(int fd);
void wake_painter(int signal);

// A stop was asked for while the alternate screen was shown: the painter
// takes it (true once, then false until the next).
bool take_pending_stop();

// exit() and the fatal signals leave the alternate screen first; a stop
// goes through the painter. Once per program.
void install_exit_hooks();

}  // namespace frontend::terminal
