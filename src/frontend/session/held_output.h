// What a game says before its frontend is sure to be there. The window
// starts the game while it is still asking for a display, which may not
// answer; the terminal then plays the game from its start, and what the
// first start said must not be seen twice. Its console's mirror and its host
// reports go here until release() (sent on, then straight through from then
// on) or drop() (forgotten).
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "pc/machine.h"

namespace frontend {

class HeldOutput {
 public:
  // Holds what `machine`'s console mirrors to `out` and what it reports to
  // the host, which is then written to `err` as "martelo: TEXT" lines.
  HeldOutput(pc::Machine& machine, std::FILE* out = stdout, std::FILE* err = stderr);
  // The machine must not use the console any more (its game has stopped):
  // the console's mirror stream is closed here.
  ~HeldOutput();
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;

  // Any thread.
  void release();
  void drop();

 private:
  static ssize_t write_mirror(void* self, const char* data, std::size_t size);
  void report(const std::string& text);

  pc::Machine& machine_;
  std::FILE* out_;
  std::FILE* err_;
  std::FILE* mirror_ = nullptr;
  std::mutex mutex_;
  enum class State { Holding, Released, Dropped } state_ = State::Holding;
  std::string held_out_;
  std::string held_err_;
};

}  // namespace frontend
