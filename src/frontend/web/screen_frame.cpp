#include "frontend/web/screen_frame.h"

#include "frontend/picture/screen_picture.h"
#include "pc/vga.h"

namespace frontend::web {

bool ScreenFrame::update(const pc::Vga& vga, int64_t now_us) {
  const bool blink_visible = (now_us / kBlinkHalfPeriodUs) % 2 == 0;
  if (!watch_.changed(vga, blink_visible)) return false;
  if (vga.mode() == pc::Vga::kGraphicsMode) {
    width_ = pc::Vga::kWidth;
    height_ = pc::Vga::kHeight;
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    render_graphics(vga.window(), vga.dac(), pixels_.data());
  } else {
    width_ = kTextWidth;
    height_ = kTextHeight;
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    render_text(vga.text().snapshot(), blink_visible, pixels_.data());
  }
  rgba_.resize(pixels_.size() * 4);
  uint8_t* out = rgba_.data();
  for (const Pixel p : pixels_) {
    *out++ = static_cast<uint8_t>(p >> 16);
    *out++ = static_cast<uint8_t>(p >> 8);
    *out++ = static_cast<uint8_t>(p);
    *out++ = 0xFF;
  }
  return true;
}

}  // namespace frontend::web
