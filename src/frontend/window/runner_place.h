// Where the game draws a runner on its 320 x 200 picture, computed from the
// race's view as the game computes it (never read from the picture): its
// left column from its hits, its top row from its lane.
#pragma once

#include "frontend/view/race_view.h"
#include "frontend/window/display_geometry.h"

namespace frontend {

// The runner of player `player` (its hits taken from `view`), in picture
// pixels; empty when the view has no such runner.
Rect runner_rect(const RaceView& view, int player);

}  // namespace frontend
