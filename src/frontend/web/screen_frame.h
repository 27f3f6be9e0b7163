// The picture the page's canvas shows: what the VGA shows, as RGBA bytes
// (the order of the canvas's ImageData), redrawn only when it changed, and
// then only the part that changed when the cursor alone blinked.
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

// A part of the picture, in its pixels.
struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

class ScreenFrame {
 public:
  // Renders what the VGA shows when it differs from the last picture:
  // kNone when it has not changed, kBlink when only the blink phase did
  // (the game did nothing), kPicture otherwise. `now_us` sets the blink
  // phase; changed() is then the part of rgba() that was redrawn.
  ScreenChange update(const pc::Vga& vga, int64_t now_us);

  const uint8_t* rgba() const { return rgba_.data(); }
  int width() const { return width_; }
  int height() const { return height_; }
  const Box& changed() const { return changed_; }

 private:
  void to_rgba(const Box& box);

  ScreenWatch watch_;
  std::vector<uint32_t> pixels_;
  std::vector<uint8_t> rgba_;
  int width_ = 0;
  int height_ = 0;
  Box changed_;
};

// Microseconds from `now_us` to the next change of the blink phase.
int64_t until_next_blink_us(int64_t now_us);

}  // namespace frontend::web
