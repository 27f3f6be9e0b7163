// The picture the page's canvas shows: what the VGA shows, as RGBA bytes
// (the order of the canvas's ImageData), redrawn only when it changed.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/picture/screen_watch.h"

namespace pc {
class Vga;
}

namespace frontend::web {

// The cursor and blinking text change phase this often, as in the window.
constexpr int64_t kBlinkHalfPeriodUs = 250'000;

class ScreenFrame {
 public:
  // Renders the VGA's picture when it differs from the last one; false when
  // it has not changed. `now_us` sets the blink phase.
  bool update(const pc::Vga& vga, int64_t now_us);

  const uint8_t* rgba() const { return rgba_.data(); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  ScreenWatch watch_;
  std::vector<uint32_t> pixels_;
  std::vector<uint8_t> rgba_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace frontend::web
