// What a run says before its frontend is sure to be there. The window
// starts the session and its game while it is still asking for a display,
// which may not answer; the terminal then starts its own from the start, and
// what the first one said must not be seen twice. stream() (standing for
// standard output: the session's own words), the held machine's console
// mirror and its host reports are kept until release() (sent on, then
// straight through from then on) or drop() (forgotten).
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "pc/machine.h"

namespace frontend {

class HeldOutput {
 public:
  // Host reports are written to `err` as "martelo: TEXT" lines.
  explicit HeldOutput(std::FILE* out = stdout, std::FILE* err = stderr);
  // Declared before the machine it holds, so that it outlives it.
  ~HeldOutput();
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;

  std::FILE* stream() const { return stream_; }
  // The console's mirror and the host reports of `machine` come here.
  void hold(pc::Machine& machine);

  // Any thread.
  void release();
  void drop();

 private:
  static ssize_t write_stream(void* self, const char* data, std::size_t size);
  void report(const std::string& text);

  std::FILE* out_;
  std::FILE* err_;
  std::FILE* stream_ = nullptr;
  std::mutex mutex_;
  enum class State { Holding, Released, Dropped } state_ = State::Holding;
  std::string held_out_;
  std::string held_err_;
};

}  // namespace frontend
