// One character of the PC's font drawn into a picture, for the frontends'
// own words beside the game's (the legend, the join card, the host's lines).
#pragma once

#include <cstdint>

#include "frontend/picture/screen_picture.h"

namespace frontend {

// Draws glyph `ch` (code page 437) with its top left at (x, y), each of its
// pixels `scale` by `scale`, its set pixels in `colour`; the rest is left as
// it was, and what falls outside `width` x `height` is not drawn.
void draw_glyph(uint8_t ch, int x, int y, int scale, Pixel colour, int width, int height, Pixel* out);

}  // namespace frontend
