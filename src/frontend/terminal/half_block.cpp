/*
 * Turns a pixel buffer into terminal bytes. half_block_layout fits a 4:3 area of cells, each two
 * pixels high, centred in the terminal. HalfBlockCanvas::draw samples the picture into those cells
 * and writes an upper half block, with the top pixel as foreground and the bottom pixel as
 * background. The canvas keeps what each cell last showed, so a frame recolours only the cells
 * that differ, and it skips any cursor move or colour code that the previous cell already left in
 * place. Colours go out either as 24-bit codes or as the nearest xterm 256-colour index, reading
 * red from bits 16-23, green from 8-15 and blue from 0-7.
 */
#include "frontend/terminal/half_block.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace frontend::terminal {

namespace {

constexpr const char* kUpperHalfBlock = "\xE2\x96\x80";  // U+2580

// Writes one colour sequence, 38 for foreground or 48 for background; snprintf returns the length
// of what it formatted, and that many bytes are appended.
void append_colour(std::string& out, Colours colours, bool foreground, Pixel p) {
  char buf[32];
  const int n = colours == Colours::TrueColour
                    ? std::snprintf(buf, sizeof buf, "\x1b[%d;2;%u;%u;%um", foreground ? 38 : 48, (p >> 16) & 0xFFu,
                                    (p >> 8) & 0xFFu, p & 0xFFu)
                    : std::snprintf(buf, sizeof buf, "\x1b[%d;5;%dm", foreground ? 38 : 48, xterm_256_colour(p));
  out.append(buf, static_cast<std::size_t>(n));
}

// The levels of each component in xterm's colour cube.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// Index (0-5) of the cube level closest to c; on a tie the lower index stays because the test is
// strict, so 115, which is 20 from both 95 and 135, gives 1.
int nearest_cube_level(int c) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - c) < std::abs(kCubeLevels[best] - c)) best = i;
  }
  return best;
}

// Squared distance, which is enough for comparing without a square root.
int distance2(int r, int g, int b, int r2, int g2, int b2) {
  return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
}

void append_move(std::string& out, int row, int col) {
  char buf[24];
  // Terminal rows and columns count from 1, the layout's from 0.
  const int n = std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
  out.append(buf, static_cast<std::size_t>(n));
}

}  // namespace

Colours colours_of_terminal(const char* colorterm) {
  if (colorterm == nullptr) return Colours::Palette256;
  const std::string said = colorterm;
  // Only these two exact values select 24-bit colour; anything else gets the palette.
  return said == "truecolor" || said == "24bit" ? Colours::TrueColour : Colours::Palette256;
}

int xterm_256_colour(Pixel p) {
  const int r = static_cast<int>((p >> 16) & 0xFFu);
  const int g = static_cast<int>((p >> 8) & 0xFFu);
  const int b = static_cast<int>(p & 0xFFu);
  const int cr = nearest_cube_level(r);
  const int cg = nearest_cube_level(g);
  const int cb = nearest_cube_level(b);
  const int cube = 16 + 36 * cr + 6 * cg + cb;
  const int cube_error = distance2(r, g, b, kCubeLevels[cr], kCubeLevels[cg], kCubeLevels[cb]);
  // The grey ramp: 8, 18 ... 238.
  const int grey_step = std::clamp(((r + g + b) / 3 - 8 + 5) / 10, 0, 23);
  const int grey = 8 + 10 * grey_step;
  // For 0x808080, each channel of 128 is nearest 135 (index 2), so the cube entry is 16+72+12+2 =
  // 102 with error 3*49 = 147; the grey step is (128-8+5)/10 = 12, giving grey 128 with error 0,
  // so the result is 232+12 = 244.
  return distance2(r, g, b, grey, grey, grey) < cube_error ? 232 + grey_step : cube;
}

CellLayout half_block_layout(int term_cols, int term_rows) {
  CellLayout l;
  if (term_cols <= 0 || term_rows <= 0) return l;
  // Pixels are half a cell high; 4:3 means width * 3 = pixel rows * 4.
  int width = term_cols;
  // Takes the rounded 3/4 of the width; when that needs more than two pixels per row, the height
  // sets the limit and the width follows from it. For 80x24, 60 pixel rows exceed 48, so the
  // picture gets 48 rows and a width of (192+1)/3 = 64, that is 24 cell rows starting at column 8,
  // row 0.
  int pixel_rows = (width * 3 + 2) / 4;
  if (pixel_rows > term_rows * 2) {
    pixel_rows = term_rows * 2;
    width = std::min(term_cols, (pixel_rows * 4 + 1) / 3);
  }
  l.cols = width;
  l.pixel_rows = pixel_rows;
  // An odd pixel_rows leaves the last cell row with only its top pixel.
  l.rows = (pixel_rows + 1) / 2;
  l.left = (term_cols - l.cols) / 2;
  l.top = (term_rows - l.rows) / 2;
  return l;
}

std::string HalfBlockCanvas::draw(const Pixel* pixels, int width, int height, int term_cols, int term_rows) {
  std::string out;
  // A size change or an invalidate (empty cells_) redoes the layout, clears the screen and marks
  // every cell unwritten, so the loop below writes them all.
  if (term_cols != term_cols_ || term_rows != term_rows_ || cells_.empty()) {
    term_cols_ = term_cols;
    term_rows_ = term_rows;
    layout_ = half_block_layout(term_cols, term_rows);
    cells_.assign(static_cast<std::size_t>(layout_.cols) * layout_.rows, Cell{});
    out += "\x1b[0m\x1b[2J";
    for (Cell& c : cells_) c.top = c.bottom = 0xFFFFFFFFu;  // matches no real colour: all written
  }
  // With no room or no picture, only the clearing bytes, if any, go out.
  if (layout_.cols == 0 || width <= 0 || height <= 0) return out;

  auto sample = [&](int x, int y) -> Pixel {
    if (y >= layout_.pixel_rows) return 0;  // the empty half of an odd last row
    // Nearest-pixel scaling; the product is taken in long long so that x * width cannot overflow
    // int.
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
      // Cell row r takes pixel rows 2r and 2r+1.
      const Cell cell{sample(col, row * 2), sample(col, row * 2 + 1)};
      Cell& shown = cells_[static_cast<std::size_t>(row) * layout_.cols + col];
      if (cell == shown) continue;
      shown = cell;
      const int term_row = layout_.top + row;
      const int term_col = layout_.left + col;
      // After a block is written the cursor sits one column to the right, so a run of changed
      // cells in a row needs only one move.
      if (term_row != cursor_row || term_col != cursor_col) append_move(out, term_row, term_col);
      // The terminal's colours are unknown at the start of a frame, so the first written cell sets
      // both; later cells resend only the ones that differ.
      if (!colours_known || fg != cell.top) append_colour(out, colours_, true, cell.top);
      if (!colours_known || bg != cell.bottom) append_colour(out, colours_, false, cell.bottom);
      colours_known = true;
      fg = cell.top;
      bg = cell.bottom;
      out += kUpperHalfBlock;
      cursor_row = term_row;
      cursor_col = term_col + 1;
    }
  }
  // Attributes are reset only if something was drawn, so an unchanged frame stays empty.
  if (colours_known) out += "\x1b[0m";
  return out;
}

}  // namespace frontend::terminal
