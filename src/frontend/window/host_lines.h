// The session's words to the person at the host (a file it cannot use, a
// race it could not record), shown by the window in a place of its own: at
// the foot of the legend strip, never on the game's screen. Standard error
// has them too, out of sight behind a window.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/window/canvas.h"

namespace frontend {

class HostLines {
 public:
  // Any thread. `text` is UTF-8.
  void add(const std::string& text);
  // The last lines told, oldest first.
  std::vector<std::string> lines() const;
  // Changes with every line told.
  uint64_t version() const;

 private:
  static constexpr std::size_t kKept = 8;
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
  uint64_t version_ = 0;
};

// Draws `lines` over the foot of `canvas` in the party's font (names in any
// script), `px` large, each wrapped to the width at spaces, the newest at the
// bottom; the oldest give way when they do not fit in the lower half.
void draw_host_lines(const std::vector<std::string>& lines, Canvas& canvas, int px);

}  // namespace frontend
