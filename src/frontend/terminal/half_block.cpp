#include "frontend/terminal/half_block.h"

#include <algorithm>
#include <cstdio>

namespace frontend::terminal {

namespace {

constexpr const char* kUpperHalfBlock = "\xE2\x96\x80";  // U+2580

void append_colour(std::string& out, bool foreground, Pixel p) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "\x1b[%d;2;%u;%u;%um", foreground ? 38 : 48, (p >> 16) & 0xFFu,
                              (p >> 8) & 0xFFu, p & 0xFFu);
  out.append(buf, static_cast<std::size_t>(n));
}

void append_move(std::string& out, int row, int col) {
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
  out.append(buf, static_cast<std::size_t>(n));
}

}  // namespace

CellLayout half_block_layout(int term_cols, int term_rows) {
  CellLayout l;
  if (term_cols <= 0 || term_rows <= 0) return l;
  // Pixels are half a cell high; 4:3 means width * 3 = pixel rows * 4.
  int width = term_cols;
  int pixel_rows = (width * 3 + 2) / 4;
  if (pixel_rows > term_rows * 2) {
    pixel_rows = term_rows * 2;
    width = std::min(term_cols, (pixel_rows * 4 + 1) / 3);
  }
  l.cols = width;
  l.pixel_rows = pixel_rows;
  l.rows = (pixel_rows + 1) / 2;
  l.left = (term_cols - l.cols) / 2;
  l.top = (term_rows - l.rows) / 2;
  return l;
}

std::string HalfBlockCanvas::draw(const Pixel* pixels, int width, int height, int term_cols, int term_rows) {
  std::string out;
  if (term_cols != term_cols_ || term_rows != term_rows_ || cells_.empty()) {
    term_cols_ = term_cols;
    term_rows_ = term_rows;
    layout_ = half_block_layout(term_cols, term_rows);
    cells_.assign(static_cast<std::size_t>(layout_.cols) * layout_.rows, Cell{});
    out += "\x1b[0m\x1b[2J";
    for (Cell& c : cells_) c.top = c.bottom = 0xFFFFFFFFu;  // matches no real colour: all written
  }
  if (layout_.cols == 0 || width <= 0 || height <= 0) return out;

  auto sample = [&](int x, int y) -> Pixel {
    if (y >= layout_.pixel_rows) return 0;  // the empty half of an odd last row
    const int sx = static_cast<int>(static_cast<long long>(x) * width / layout_.cols);
    const int sy = static_cast<int>(static_cast<long long>(y) * height / layout_.pixel_rows);
    return pixels[static_cast<std::size_t>(sy) * width + sx];
  };

  int cursor_row = -1;
  int cursor_col = -1;
  bool colours_known = false;
  Pixel fg = 0;
  Pixel bg = 0;
  for (int row = 0; row < layout_.rows; ++row) {
    for (int col = 0; col < layout_.cols; ++col) {
      const Cell cell{sample(col, row * 2), sample(col, row * 2 + 1)};
      Cell& shown = cells_[static_cast<std::size_t>(row) * layout_.cols + col];
      if (cell == shown) continue;
      shown = cell;
      const int term_row = layout_.top + row;
      const int term_col = layout_.left + col;
      if (term_row != cursor_row || term_col != cursor_col) append_move(out, term_row, term_col);
      if (!colours_known || fg != cell.top) append_colour(out, true, cell.top);
      if (!colours_known || bg != cell.bottom) append_colour(out, false, cell.bottom);
      colours_known = true;
      fg = cell.top;
      bg = cell.bottom;
      out += kUpperHalfBlock;
      cursor_row = term_row;
      cursor_col = term_col + 1;
    }
  }
  if (colours_known) out += "\x1b[0m";
  return out;
}

}  // namespace frontend::terminal
