// The window's clock, and its optional measurement of delays on standard
// error for the measuring scripts.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace frontend::sdl {

inline int64_t now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Optional measurement of the delay from a key to the frame that shows its
// effect, on standard error (MARTELO_TRACE_LATENCY=1): when the changed
// picture was seen, and when its frame had been presented. The moment the
// game's first question is on the screen (the game has come to wait for its
// first key and its picture is presented) is told in calendar time, so that
// a script can measure the start-up from the launch.
struct LatencyTrace {
  bool on = std::getenv("MARTELO_TRACE_LATENCY") != nullptr;
  bool first = true;
  int64_t key_us = -1;
  int64_t seen_us = -1;
  void first_question_shown() {
    if (!on || !first) return;
    first = false;
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "martelo: first question on the screen at %.6f s\n",
                 std::chrono::duration<double>(since_epoch).count());
  }
  void key() {
    if (on && key_us < 0) key_us = now_us();
  }
  void seen() {
    if (on && key_us >= 0) seen_us = now_us();
  }
  void frame() {
    if (!on) return;
    // Each frame's moment in calendar time, for presses that reach the game
    // another way than the window's keys (a phone's, told by its server).
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "martelo: frame presented at %.6f s\n", std::chrono::duration<double>(since_epoch).count());
    if (key_us < 0) return;
    const int64_t t = now_us();
    std::fprintf(stderr, "martelo: key to frame %.2f ms (change seen after %.2f ms)\n",
                 static_cast<double>(t - key_us) / 1000.0, static_cast<double>(seen_us - key_us) / 1000.0);
    key_us = -1;
  }
};

}  // namespace frontend::sdl
