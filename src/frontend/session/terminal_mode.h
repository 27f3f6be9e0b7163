// Puts the terminal on standard input into key-at-a-time mode (no line
// editing, no echo) and puts it back on every way out: normal return, exit(),
// and the signals that end a program (the terminal is process-wide state, so
// this keeps one saved copy for the whole process).
#pragma once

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

// Puts the terminal back as it was, if a RawTerminal changed it. Safe to call
// more than once and from a signal handler.
void restore_terminal();

}  // namespace frontend
