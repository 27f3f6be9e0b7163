// Keeps standard error quiet for a while: the libraries under SDL (sound
// servers, display protocols) print their own complaints there when they
// find no device, and the program says what it means once, in its own words.
// Use it only while no other thread writes to standard error.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace frontend::sdl {

class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace frontend::sdl
