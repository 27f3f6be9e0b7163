/*
 * Compares the VGA's current state with what the previous call stored and sorts the difference. A
 * first look, a new mode, a new palette version, changed window bytes or a new text version each
 * ask for a whole redraw. In text mode, a change of blink phase alone asks only for a blink
 * redraw. Every call stores the current state, whatever it returns.
 */
#include "frontend/picture/screen_watch.h"

#include <cstring>

#include "pc/vga.h"

namespace frontend {

ScreenChange ScreenWatch::look(const pc::Vga& vga, bool blink_visible) {
  const int mode = vga.mode();
  const uint64_t dac_version = vga.dac_version();
  const uint64_t text_version = vga.text().version();
  bool differs = first_ || mode != mode_;
  if (mode == pc::Vga::kGraphicsMode) {
    differs = differs || dac_version != dac_version_;
    // The first graphics look copies the window in full; later looks compare it and copy it only
    // when it differs.
    if (window_.size() != pc::Vga::kShownSize) {
      window_.assign(vga.window(), vga.window() + pc::Vga::kShownSize);
      differs = true;
    } else if (std::memcmp(window_.data(), vga.window(), pc::Vga::kShownSize) != 0) {
      std::memcpy(window_.data(), vga.window(), pc::Vga::kShownSize);
      differs = true;
    }
  } else {
    differs = differs || text_version != text_version_;
  }
  // The blink phase is ignored in graphics mode but still stored, so going back to text mode
  // compares against it.
  const bool blinked = mode != pc::Vga::kGraphicsMode && blink_visible != blink_visible_;
  first_ = false;
  mode_ = mode;
  dac_version_ = dac_version;
  text_version_ = text_version;
  blink_visible_ = blink_visible;
  if (differs) return ScreenChange::kPicture;
  return blinked ? ScreenChange::kBlink : ScreenChange::kNone;
}

}  // namespace frontend
