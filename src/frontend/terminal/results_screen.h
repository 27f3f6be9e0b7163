// The game's text screen on the terminal's alternate screen, with the
// party's words around it: the results' photo finish and standings beside
// the game's 80 x 25 screen when the terminal has the columns, else below
// it when it has the rows, and the prompt on the terminal's last line. The
// game's screen is copied as it is, top left, and never scrolled: what does
// not fit around it is cut, never the game's table.
#pragma once

#include <string>
#include <vector>

#include "frontend/terminal/cell_grid.h"
#include "frontend/view/party_view.h"
#include "pc/text_screen.h"

namespace frontend::terminal {

// The game's screen's rows the terminal shows: all 25, or fewer on a short
// terminal, whose last line is then the prompt's.
int text_rows_shown(int term_rows, bool prompt);

// The game's text screen into `grid`'s top left, in the PC's 16 colours.
void draw_text_screen(CellGrid& grid, const pc::TextScreen::Snapshot& screen, int rows);

// A block of lines placed around the game's screen.
struct PlacedBlock {
  int row = 0;
  int col = 0;
  int width = 0;
  std::vector<std::string> lines;  // cut to fit, the last then saying how many more
};

// Where the photo finish and the standings go on a terminal of `cols` x
// `rows` (the last row kept for the prompt): right of the game's screen,
// stacked, then in columns; else below it; a block that fits nowhere whole
// is cut where most of it fits.
std::vector<PlacedBlock> place_results(const std::vector<std::vector<std::string>>& blocks, int cols, int rows);

// The whole text phase: the game's screen, the results' blocks and the prompt.
void draw_text_phase(CellGrid& grid, const pc::TextScreen::Snapshot& screen, const PartyView& view);

}  // namespace frontend::terminal
