// The end of the night over the whole window: the first three on their
// steps (second left, first in the middle and highest, third right) in
// their colours with their names and points, the whole table under them,
// the night's races, fastest race and closest finish, where the history
// and the charts went, and that any key quits.
#pragma once

#include "frontend/view/party_view.h"
#include "frontend/window/canvas.h"

namespace frontend {

void draw_podium_window(const PartyView& view, Canvas& canvas);

}  // namespace frontend
