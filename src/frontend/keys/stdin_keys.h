// Reads key presses from standard input on a thread of its own and pushes
// them into the PC's keyboard. At the end of the input the
// keyboard is told that no key will come any more. It also watches standard
// output: once that is closed (the reader of a pipe has left, the terminal
// hung up), nobody sees the game, and the machine is switched off.
#pragma once

#include <atomic>
#include <thread>

#include "frontend/keys/terminal_keys.h"

namespace pc {
class Keyboard;
}

namespace frontend {

class StdinKeys {
 public:
  explicit StdinKeys(pc::Keyboard& keyboard, int fd = 0);
  ~StdinKeys();
  StdinKeys(const StdinKeys&) = delete;
  StdinKeys& operator=(const StdinKeys&) = delete;

 private:
  void run();
  void deliver(const std::vector<TerminalKey>& keys);

  pc::Keyboard& keyboard_;
  int fd_;
  int wake_pipe_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace frontend
