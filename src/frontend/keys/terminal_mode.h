// Puts the terminal on standard input into key-at-a-time mode (no line
// editing, no echo) and puts it back on every way out: normal return, exit(),
// and the signals that end a program (the terminal is process-wide state, so
// this keeps one saved copy for the whole process).
//
// Where the terminal offers the kitty keyboard protocol (see
// keyboard_protocol.h), it is turned on with the key mode and off with it,
// so that a held key is one press.
#pragma once

#include <span>

namespace frontend {

class RawTerminal {
 public:
  // Does nothing when standard input is not a terminal.
  RawTerminal();
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  bool active() const { return active_; }

 private:
  bool active_ = false;
};

// Every signal whose default action ends the program and that a handler
// can catch (SIGKILL and SIGSTOP cannot be): each one must put the terminal
// back on its way out. SIGPIPE is not among them (it is ignored, see
// standard_streams.h), nor the stop signals (see on_stop_requested).
std::span<const int> fatal_signals();

// Puts the terminal back as it was, if a RawTerminal changed it. Safe to call
// more than once and from a signal handler.
void restore_terminal();

// True while the terminal reports key events (the kitty protocol is on).
bool key_events_on();

// What turns the key events on for a screen just entered (the alternate
// screen keeps its own setting), and off before leaving it: empty when the
// terminal has no key events. Safe to write from a signal handler.
const char* key_events_push();
const char* key_events_pop();

// A stop (Ctrl+Z) puts the terminal back for the shell, and the continue
// (`fg`) takes it again in key-at-a-time mode. `stop_requested` is told from
// the stop signal's handler, so it may do only what a handler may: it
// returns true when it takes the stop on itself, to call stop_now() from
// its own thread once its output stands at a clean point (between two
// frames of a picture); false lets the handler stop at once.
void on_stop_requested(bool (*stop_requested)());
// Puts the terminal back and stops the program as the shell asked; returns
// once it is continued, the terminal taken again.
void stop_now();

}  // namespace frontend
