// The graphics picture drawn in a terminal with coloured half-block
// characters: each character cell shows two pixels, one above the other
// ("▀" in the top pixel's colour on the bottom pixel's colour), in 24-bit
// colour where the terminal says it has it, else in xterm's 256 colours. A
// terminal cell is about twice as tall as wide, so half a cell is square
// and the picture keeps the monitor's 4:3 shape.
//
// Only the cells that changed since the last frame are written again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/picture/screen_picture.h"

namespace frontend::terminal {

struct CellLayout {
  int left = 0;    // the first column used, from 0
  int top = 0;     // the first row used, from 0
  int cols = 0;    // cells across = picture pixels across
  int rows = 0;    // cells down
  int pixel_rows = 0;  // picture pixels down (2 a cell; the last cell may hold one)
  friend bool operator==(const CellLayout&, const CellLayout&) = default;
};

// The largest 4:3 picture a terminal of `term_cols` x `term_rows` holds, centred.
CellLayout half_block_layout(int term_cols, int term_rows);

enum class Colours { Palette256, TrueColour };

// What the terminal says it shows, by the COLORTERM variable (null when
// unset): 24-bit colour for "truecolor" or "24bit", else the 256 colours
// nearly every terminal has.
Colours colours_of_terminal(const char* colorterm);

// The colour of xterm's 256 nearest to `p`: one of the 6 x 6 x 6 cube
// (16-231) or of the grey ramp (232-255).
int xterm_256_colour(Pixel p);

class HalfBlockCanvas {
 public:
  explicit HalfBlockCanvas(Colours colours = Colours::TrueColour) : colours_(colours) {}
  // The bytes that bring the terminal from the last frame to this one: the
  // picture (`width` x `height` pixels) scaled, nearest pixel, to the
  // terminal's size. A new terminal size clears the screen and redraws all.
  std::string draw(const Pixel* pixels, int width, int height, int term_cols, int term_rows);
  // The terminal was cleared: the next frame writes every cell.
  void invalidate() { cells_.clear(); }

 private:
  struct Cell {
    Pixel top;
    Pixel bottom;
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  Colours colours_;
  CellLayout layout_;
  int term_cols_ = 0;
  int term_rows_ = 0;
  std::vector<Cell> cells_;  // empty: nothing on the terminal yet
};

}  // namespace frontend::terminal
