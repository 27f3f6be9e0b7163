/*
 * Turns what the VGA shows into RGBA bytes for the page's canvas. update() asks ScreenWatch
 * whether anything changed, renders graphics or text into 32-bit pixels only then, records the
 * redrawn Box, and converts just that box to RGBA. Bytes outside the box are left as the last
 * update wrote them.
 */
#include "frontend/web/screen_frame.h"

#include "frontend/picture/screen_picture.h"
#include "pc/vga.h"

namespace frontend::web {

ScreenChange ScreenFrame::update(const pc::Vga& vga, int64_t now_us) {
  // The phase flips every half-period: 0 to 249,999 µs visible, 250,000 to 499,999 µs hidden.
  const bool blink_visible = (now_us / kBlinkHalfPeriodUs) % 2 == 0;
  const ScreenChange change = watch_.look(vga, blink_visible);
  if (change == ScreenChange::kNone) return change;
  if (vga.mode() == pc::Vga::kGraphicsMode) {
    width_ = pc::Vga::kWidth;
    height_ = pc::Vga::kHeight;
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    render_graphics(vga.window(), vga.dac(), pixels_.data());
    changed_ = {0, 0, width_, height_};
  } else {
    const pc::TextScreen::Snapshot screen = vga.text().snapshot();
    // A blink-only change with no blinking text can only affect the cursor's cell, so only that
    // cell is redrawn; this relies on pixels_ still holding the text screen at its size.
    if (change == ScreenChange::kBlink && !has_blinking_text(screen)) {
      render_text_cell(screen, blink_visible, screen.cursor_row, screen.cursor_col, pixels_.data());
      changed_ = {screen.cursor_col * kCellWidth, screen.cursor_row * kCellHeight, kCellWidth, kCellHeight};
    } else {
      width_ = kTextWidth;
      height_ = kTextHeight;
      pixels_.resize(static_cast<std::size_t>(width_) * height_);
      render_text(screen, blink_visible, pixels_.data());
      changed_ = {0, 0, width_, height_};
    }
  }
  to_rgba(changed_);
  return change;
}

void ScreenFrame::to_rgba(const Box& box) {
  rgba_.resize(pixels_.size() * 4);
  for (int y = box.y; y < box.y + box.height; ++y) {
    const std::size_t first = static_cast<std::size_t>(y) * width_ + box.x;
    uint8_t* out = rgba_.data() + first * 4;
    for (std::size_t i = first; i < first + static_cast<std::size_t>(box.width); ++i) {
      // Pixels are 0x..RRGGBB; the bytes go out as R, G, B, then an opaque alpha.
      const Pixel p = pixels_[i];
      *out++ = static_cast<uint8_t>(p >> 16);
      *out++ = static_cast<uint8_t>(p >> 8);
      *out++ = static_cast<uint8_t>(p);
      *out++ = 0xFF;
    }
  }
}

// For now 600,000 µs: 250,000 − 100,000 = 150,000 µs to go.
int64_t until_next_blink_us(int64_t now_us) { return kBlinkHalfPeriodUs - now_us % kBlinkHalfPeriodUs; }

}  // namespace frontend::web
