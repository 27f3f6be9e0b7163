// The results in the window's own pixels, round the game's table (which
// stays whole, smaller, at the top left; see layout_results): the photo
// finish and the standings in the column beside it, one above the other or
// side by side, whichever lets their letters be larger; each runner's
// colour beside their line; what the keys do now in the band under the
// table. The lines are the session's, in a monospaced font so that their
// columns stay as it padded them.
#pragma once

#include <string>
#include <vector>

#include "frontend/view/party_view.h"
#include "frontend/window/canvas.h"
#include "frontend/window/display_geometry.h"

namespace frontend {

// How the two blocks of lines share the column.
struct ResultsArrangement {
  int px = 0;  // the font's size; 0: nothing to show
  bool side_by_side = false;
  friend bool operator==(const ResultsArrangement&, const ResultsArrangement&) = default;
};

// The largest letters (up to `max_px`) at which `blocks` fit `area`, one
// above the other (a blank line between) or side by side (two spaces
// between), each line led by a colour mark two characters wide.
ResultsArrangement arrange_results(const std::vector<std::vector<std::string>>& blocks, Size area, int max_px);

// The whole output's backdrop while the results are up (the picture's place
// in `layout` left dark, the game's picture goes there).
void draw_results(const PartyView& view, const ResultsLayout& layout, Canvas& canvas);

// The place a results line starts with ("  3. a ..." gives 3), 0 for a
// heading or a runner with no place.
int line_place(const std::string& line);

}  // namespace frontend
