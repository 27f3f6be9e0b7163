// What the fuzz targets share: a directory of the fuzzing process's own for
// the files the readers open by name, a virtual PC bound for the game, and a
// check that stops the run loudly when an expectation fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace fuzz {

// Made under the system's temporary directory at the first call and made the
// current directory; removed when the process exits normally.
void enter_workspace();

// Writes `size` bytes to the file `name` of the current directory.
void write_file(const char* name, const uint8_t* data, std::size_t size);

// Bytes up to the first zero byte, as a C string would hold them.
std::string c_string(const uint8_t* data, std::size_t size);

// A read that must wait for a key ends the run (MachineHalt, status 3): no
// key will come that the input did not bring.
class NoMoreKeys final : public pc::KeyFeed {
 public:
  void on_empty(pc::Keyboard& keyboard, bool waiting) override {
    if (waiting) keyboard.close_input();
  }
};

// A virtual PC on a virtual clock, console output not mirrored, its keyboard
// empty; bound for the game for its whole life.
class BoundMachine {
 public:
  BoundMachine();
  pc::VirtualClock clock;
  pc::Machine machine{clock};

 private:
  NoMoreKeys no_keys_;
  pc::MachineBinding binding_{machine};
};

// What the console prints while this object lives, as UTF-8.
class ConsoleCapture {
 public:
  explicit ConsoleCapture(pc::Console& console);
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  std::string text();

 private:
  pc::Console& console_;
  std::FILE* stream_;
  char* text_ = nullptr;
  std::size_t size_ = 0;
};

[[noreturn]] void fail(const char* file, int line, const char* what);

}  // namespace fuzz

// An expectation about the code under test; a failure is a finding.
#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) ::fuzz::fail(__FILE__, __LINE__, #condition); \
  } while (false)
