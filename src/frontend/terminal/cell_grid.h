// The terminal's alternate screen as a grid of cells that the frontend's own
// screens (the lobby, the results' panel, the moments, the podium) are
// composed into, then written to the terminal as the cells that changed
// since the last frame. Cells left as holes belong to the half-block
// picture, which is drawn on its own.
//
// Text comes in as UTF-8 from guests (names) and is never sent raw: control
// characters, escape sequences and anything the terminal cannot show are
// dropped here again, and each character takes the columns it shows in
// (wcwidth: two for a wide one, none for a combining mark).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/terminal/half_block.h"

namespace frontend::terminal {

struct CellStyle {
  Pixel fg = 0xFFFFFF;
  Pixel bg = 0x000000;
  bool bold = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

struct GridCell {
  std::string glyph = " ";  // UTF-8; empty: the right half of a wide character
  CellStyle style;
  bool hole = false;  // the picture's: the grid leaves it alone
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

// The columns a code point takes on a terminal: 0 (combining), 1, 2 (wide),
// or -1 for what must not be printed (controls, formats, unassigned).
int display_width(char32_t ch);

// `utf8` with every code point that must not be printed dropped (controls,
// escape sequences' introducers, malformed bytes): safe to write.
std::string printable(std::string_view utf8);

// The columns `utf8` takes once made printable.
int text_width(std::string_view utf8);

class CellGrid {
 public:
  CellGrid(int cols, int rows, CellStyle blank = {});

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  const GridCell& at(int row, int col) const { return cells_[static_cast<std::size_t>(row) * cols_ + col]; }
  GridCell& at(int row, int col) { return cells_[static_cast<std::size_t>(row) * cols_ + col]; }

  // Writes `utf8` from (row, col), at most `max_cols` columns (to the
  // grid's edge when negative); a wide character that would be cut is left
  // out. Returns the columns written.
  int put(int row, int col, std::string_view utf8, CellStyle style, int max_cols = -1);
  // Blanks a rectangle in `style`'s background.
  void fill(int row, int col, int rows, int cols, CellStyle style);
  // Leaves a rectangle to the picture.
  void hole(int row, int col, int rows, int cols);

  // A row's text, trailing blanks removed (for tests).
  std::string row_text(int row) const;

 private:
  int cols_;
  int rows_;
  std::vector<GridCell> cells_;
};

// Writes grids to the terminal: the first frame (or the first after a new
// size or invalidate()) every cell, then only the cells that changed.
class GridPainter {
 public:
  explicit GridPainter(Colours colours = Colours::TrueColour) : colours_(colours) {}
  std::string draw(const CellGrid& grid);
  void invalidate() { shown_.clear(); }

 private:
  Colours colours_;
  int cols_ = 0;
  std::vector<GridCell> shown_;  // empty: nothing on the terminal yet
};

}  // namespace frontend::terminal
