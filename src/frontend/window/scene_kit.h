// Small drawing helpers the moments' scenes share: a still picture of the
// VGA filling the canvas, and words with a dark edge that read over any
// picture.
#pragma once

#include <string_view>

#include "frontend/view/party_view.h"
#include "frontend/window/canvas.h"
#include "frontend/window/party_text.h"

namespace frontend {

// `frame` (320 x 200 through its colours) over the whole canvas, opaque,
// each picture pixel as a block (nearest pixel).
void draw_still(const StillFrame& frame, Canvas& canvas);

// `utf8` with its top left at (x, y), edged all round in translucent black
// so that it reads over a busy picture.
void draw_edged_text(Canvas& canvas, std::string_view utf8, int x, int y, const TextStyle& style);

}  // namespace frontend
