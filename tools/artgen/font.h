// The two fonts of the artwork, both our own: a small 5 x 7 pixel font for
// captions and boards, and a stroke font (letters as polylines on a 4 x 6
// grid) for the big title, drawn with round thick pens at any size.
#pragma once

#include <string_view>
#include <vector>

#include "canvas.h"

namespace artgen {

constexpr int kSmallGlyphWidth = 5;
constexpr int kSmallGlyphHeight = 7;

// Draws `text` (capital letters, digits, space, - . ! :) with its top-left
// at (x, y), each font pixel a `scale` x `scale` block; returns the width.
int draw_small_text(Canvas& canvas, std::string_view text, int x, int y, int scale, uint8_t c);
int small_text_width(std::string_view text, int scale);

// A stroke glyph: polylines of grid points (x 0..4, y 0..6, top to bottom).
struct GridPoint {
  int x, y;
};
using Stroke = std::vector<GridPoint>;
const std::vector<Stroke>& stroke_glyph(char letter);

}  // namespace artgen
