/*
 * Saves the screen as PNG. Graphics mode goes straight to the VGA saver. Text mode is first drawn
 * at 720 x 400 with the blink phase on, so the cursor and blinking characters appear, then
 * converted to RGB bytes.
 */
#include "frontend/files/screenshot.h"
#include "frontend/picture/screen_picture.h"
#include "pc/vga.h"

namespace frontend {

bool save_screen_png(const pc::Vga& vga, const std::filesystem::path& file, std::string& error) {
  if (vga.mode() == pc::Vga::kGraphicsMode) return save_vga_png(vga, file, error);
  std::vector<Pixel> pixels(static_cast<std::size_t>(kTextWidth) * kTextHeight);
  render_text(vga.text().snapshot(), true, pixels.data());
  const std::vector<uint8_t> bytes = to_rgb(pixels.data(), pixels.size());
  return save_rgb_png(bytes.data(), kTextWidth, kTextHeight, file, error);
}

}  // namespace frontend
