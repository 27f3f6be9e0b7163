/*
 * Draws one font glyph, enlarged `scale` times, into a pixel buffer, clipping each pixel to the
 * buffer and leaving the glyph's unset pixels as they were.
 */
#include "frontend/picture/glyph.h"

#include "frontend/picture/font_8x16.h"

namespace frontend {

void draw_glyph(uint8_t ch, int x, int y, int scale, Pixel colour, int width, int height, Pixel* out) {
  const uint8_t* glyph = &kFont8x16[static_cast<std::size_t>(ch) * kGlyphHeight];
  for (int gy = 0; gy < kGlyphHeight * scale; ++gy) {
    const int row = y + gy;
    if (row < 0 || row >= height) continue;
    // gy / scale maps an output row back to its font row: with scale 2, rows 0 and 1 both use font
    // row 0.
    const unsigned bits = glyph[gy / scale];
    for (int gx = 0; gx < kGlyphWidth * scale; ++gx) {
      const int column = x + gx;
      if (column < 0 || column >= width || (bits & (0x80u >> (gx / scale))) == 0) continue;
      out[static_cast<std::size_t>(row) * width + column] = colour;
    }
  }
}

}  // namespace frontend
