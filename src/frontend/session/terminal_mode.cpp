/*
 * Switches the terminal on standard input to unbuffered, unechoed input once per process, keeping
 * its original settings in one global copy. restore_terminal writes those back and clears the
 * flag. The first successful switch hooks that restore to exit() and to the signals that end the
 * program.
 */
#include "frontend/session/terminal_mode.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace frontend {

namespace {

struct termios g_saved;
// Nonzero only from a successful switch until the next restore; while set, a further RawTerminal
// changes nothing.
volatile std::sig_atomic_t g_changed = 0;

void restore_and_reraise(int sig) {
  restore_terminal();
  std::signal(sig, SIG_DFL);
  // With the default action back in place, the re-raised signal ends the program as it would have
  // without this handler.
  std::raise(sig);
}

}  // namespace

void restore_terminal() {
  if (g_changed != 0) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    g_changed = 0;
  }
}

RawTerminal::RawTerminal() {
  if (!isatty(STDIN_FILENO) || g_changed != 0) return;
  if (tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
  struct termios raw = g_saved;
  // Keys arrive one at a time and unechoed; Ctrl+C still interrupts, and
  // output keeps its line ends.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  // With IXON off, Ctrl+S and Ctrl+Q reach the program as keys instead of pausing and resuming
  // output.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return;
  g_changed = 1;
  active_ = true;
  static bool hooks_installed = false;
  if (!hooks_installed) {
    hooks_installed = true;
    std::atexit(restore_terminal);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV}) std::signal(sig, restore_and_reraise);
  }
}

RawTerminal::~RawTerminal() {
  if (active_) restore_terminal();
}

}  // namespace frontend
