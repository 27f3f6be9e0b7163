/*
 * Turns VGA state into 0x00RRGGBB pixels. Mode 13h bytes are looked up through the widened DAC
 * palette, and text cells are drawn from the 8 x 16 font with attribute colours, blink and cursor.
 * It also converts pixels to RGB bytes for saving as PNG, and picks a screenshot name that is not
 * yet taken.
 */
#include "frontend/picture/screen_picture.h"

#include <cstdio>
#include <ctime>

#include "frontend/picture/font_8x16.h"
#include "frontend/files/screenshot.h"

namespace frontend {

namespace {

Pixel rgb(uint8_t r, uint8_t g, uint8_t b) { return (Pixel{r} << 16) | (Pixel{g} << 8) | b; }

}  // namespace

Pixel text_colour(int index) {
  // Only the low four bits count. Index 12 gives r = AAh + 55h = FFh and g = b = 55h; index 6
  // gives AAh, 55h, 00h.
  const int i = index & 0x0F;
  const uint8_t bright = (i & 8) != 0 ? 0x55 : 0x00;
  const uint8_t r = static_cast<uint8_t>(((i & 4) != 0 ? 0xAA : 0) + bright);
  uint8_t g = static_cast<uint8_t>(((i & 2) != 0 ? 0xAA : 0) + bright);
  const uint8_t b = static_cast<uint8_t>(((i & 1) != 0 ? 0xAA : 0) + bright);
  if (i == 6) g = 0x55;  // brown, not dark yellow
  return rgb(r, g, b);
}

std::vector<Pixel> widen_palette(const pc::Palette& dac) {
  std::vector<Pixel> colours(256);
  for (int i = 0; i < 256; ++i) {
    // The DAC holds three bytes a colour, red, green and blue, each passed through
    // widen_dac_component.
    colours[i] = rgb(widen_dac_component(dac[i * 3]), widen_dac_component(dac[i * 3 + 1]),
                     widen_dac_component(dac[i * 3 + 2]));
  }
  return colours;
}

void render_graphics(const uint8_t* window, const pc::Palette& dac, Pixel* out) {
  const std::vector<Pixel> colours = widen_palette(dac);
  // `out` must hold kShownSize pixels; each window byte is an index into the palette.
  for (std::size_t i = 0; i < pc::Vga::kShownSize; ++i) out[i] = colours[window[i]];
}

void render_text_cell(const pc::TextScreen::Snapshot& screen, bool blink_visible, int row, int col, Pixel* out) {
  const pc::TextScreen::Cell cell = screen.cells[row * pc::TextScreen::kCols + col];
  const Pixel fg = text_colour(cell.attr & 0x0F);
  // Only bits 4-6 give the background, since bit 7 is the blink flag.
  const Pixel bg = text_colour((cell.attr >> 4) & 0x07);
  // A blinking character is drawn as background in the off phase; the cursor shows only in the on
  // phase.
  const bool glyph_shown = blink_visible || (cell.attr & 0x80) == 0;
  const bool line_drawing = cell.ch >= 0xC0 && cell.ch <= 0xDF;
  const bool cursor_here = blink_visible && row == screen.cursor_row && col == screen.cursor_col;
  const uint8_t* glyph = &kFont8x16[cell.ch * kGlyphHeight];
  for (int y = 0; y < kCellHeight; ++y) {
    unsigned bits = glyph_shown ? glyph[y] : 0;
    // On the cursor rows every pixel is set, drawing the underline in the foreground colour over
    // the glyph.
    if (cursor_here && y >= kCursorFirstRow && y <= kCursorLastRow) bits = 0xFF;
    // The cell's row starts at pixel (row * 16 + y) * 720 + col * 9.
    Pixel* line = out + static_cast<std::size_t>(row * kCellHeight + y) * kTextWidth + col * kCellWidth;
    for (int x = 0; x < kGlyphWidth; ++x) line[x] = (bits & (0x80u >> x)) != 0 ? fg : bg;
    // The ninth column copies the eighth pixel only for line-drawing characters and for the cursor
    // rows, so that lines and the underline span all nine columns.
    const bool ninth = (line_drawing || (cursor_here && y >= kCursorFirstRow && y <= kCursorLastRow)) &&
                       (bits & 0x01) != 0;
    line[8] = ninth ? fg : bg;
  }
}

void render_text(const pc::TextScreen::Snapshot& screen, bool blink_visible, Pixel* out) {
  for (int row = 0; row < pc::TextScreen::kRows; ++row) {
    for (int col = 0; col < pc::TextScreen::kCols; ++col) render_text_cell(screen, blink_visible, row, col, out);
  }
}

bool has_blinking_text(const pc::TextScreen::Snapshot& screen) {
  for (const pc::TextScreen::Cell& cell : screen.cells) {
    if ((cell.attr & 0x80) != 0) return true;
  }
  return false;
}

std::vector<uint8_t> to_rgb(const Pixel* pixels, std::size_t count) {
  std::vector<uint8_t> bytes(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i * 3] = static_cast<uint8_t>(pixels[i] >> 16);
    bytes[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    bytes[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
  }
  return bytes;
}

std::filesystem::path screenshot_path(const std::filesystem::path& dir, const std::tm& local_time) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "martelo-%Y%m%d-%H%M%S", &local_time);
  std::error_code ec;
  std::filesystem::path path = dir / (std::string(stamp) + ".png");
  // It tries -2, -3 and so on while the name exists; when exists reports an error it returns
  // false, which ends the loop at that name.
  for (int n = 2; std::filesystem::exists(path, ec); ++n) {
    path = dir / (std::string(stamp) + "-" + std::to_string(n) + ".png");
  }
  return path;
}

}  // namespace frontend
