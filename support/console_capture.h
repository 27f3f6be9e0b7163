// What a machine's console prints while this object lives, as UTF-8.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "pc/console.h"

namespace testing_support {

class ConsoleCapture {
 public:
  explicit ConsoleCapture(pc::Console& console);
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // Everything printed so far.
  std::string text();

 private:
  pc::Console& console_;
  std::FILE* stream_ = nullptr;
  char* text_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace testing_support
