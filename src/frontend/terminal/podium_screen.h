// The end of the night on the terminal's alternate screen: the top three
// large, the whole table, the night's facts (races, the fastest race, the
// closest finish) and where the history and charts were saved.
#pragma once

#include "frontend/terminal/cell_grid.h"
#include "frontend/view/party_view.h"

namespace frontend::terminal {

void draw_podium(CellGrid& grid, const PartyView& view);

}  // namespace frontend::terminal
