// Tells a frontend when what the VGA shows has changed, so it draws a frame
// only then. The game writes the video window directly, with no signal, so
// the frontend compares: the window's shown bytes, the colour table's
// version, the mode, the text screen's version and the blink phase.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {
class Vga;
}

namespace frontend {

// What differs from the picture last seen.
enum class ScreenChange {
  kNone,
  // Text mode, nothing but the blink phase: the cursor's cell, and the
  // characters whose attribute blinks.
  kBlink,
  kPicture,
};

class ScreenWatch {
 public:
  // How the picture differs from the one of the last call that saw a change
  // (all of it on the first call). `blink_visible` counts only in text mode,
  // where the cursor blinks.
  ScreenChange look(const pc::Vga& vga, bool blink_visible);
  bool changed(const pc::Vga& vga, bool blink_visible) { return look(vga, blink_visible) != ScreenChange::kNone; }

 private:
  bool first_ = true;
  int mode_ = -1;
  uint64_t dac_version_ = 0;
  uint64_t text_version_ = 0;
  bool blink_visible_ = false;
  std::vector<uint8_t> window_;
};

}  // namespace frontend
