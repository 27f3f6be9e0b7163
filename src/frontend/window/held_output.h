// What a run says before its frontend is sure to be there. The window
// starts the session and its game while it is still asking for a display,
// which may not answer; the terminal then starts its own from the start, and
// what the first one said must not be seen twice. out() and err() stand for
// standard output and standard error: what is written to them is kept until
// release() (sent on, then straight through from then on) or drop()
// (forgotten).
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "pc/machine.h"

namespace frontend {

class HeldOutput {
 public:
  explicit HeldOutput(std::FILE* out = stdout, std::FILE* err = stderr);
  // Declared before the machine it holds, so that it outlives it.
  ~HeldOutput();
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;

  std::FILE* out() const { return out_.stream; }
  std::FILE* err() const { return err_.stream; }
  // The console of `machine` mirrors to out(), and its host reports go to
  // err() as "martelo: TEXT" lines.
  void hold(pc::Machine& machine);

  // Any thread.
  void release();
  void drop();

 private:
  struct Channel {
    HeldOutput* owner = nullptr;
    std::FILE* target = nullptr;
    std::FILE* stream = nullptr;
    std::string held;
  };
  static void open(Channel& channel, HeldOutput* owner, std::FILE* target);
  static ssize_t write(void* channel, const char* data, std::size_t size);

  std::mutex mutex_;
  enum class State { Holding, Released, Dropped } state_ = State::Holding;
  Channel out_;
  Channel err_;
};

}  // namespace frontend
