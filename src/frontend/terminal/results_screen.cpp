/*
 * Composes the text phase. The game's 80 x 25 screen is copied cell by cell into the grid's top
 * left, the photo finish and standings are flowed into the space right of it or below it, and the
 * prompt goes on the last row. place_results drives two Flow cursors, one per region, and tries to
 * fit each block whole on the right before below. A block that fits in neither is cut to the
 * larger room left and placed there. Each Flow remembers where its next block goes and how wide
 * its current column is, so blocks stack downward and then spill into a new column.
 */
#include "frontend/terminal/results_screen.h"

#include <algorithm>

#include "frontend/picture/screen_picture.h"
#include "frontend/terminal/terminal_style.h"
#include "pc/cp437.h"

namespace frontend::terminal {

namespace {

constexpr int kGap = 2;  // columns between the game's screen and a block, and between blocks

struct Region {
  int row = 0;
  int col = 0;
  int rows = 0;
  int cols = 0;
};

// Measures in display columns, not bytes, so multibyte lines get the width they take on screen.
int block_width(const std::vector<std::string>& lines) {
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, text_width(line));
  return width;
}

// Blocks go down a region, then into a new column right of the widest so far.
class Flow {
 public:
  explicit Flow(Region region) : region_(region), row_(region.row), col_(region.col) {}

  // The place of a block `width` x `height`, if it fits whole.
  bool fit(int width, int height, int& row, int& col) {
    // A block taller or wider than the whole region cannot fit, even in a fresh column.
    if (height > region_.rows || width > region_.cols) return false;
    int at_row = row_;
    int at_col = col_;
    if (at_row + height > region_.row + region_.rows) {
      // An empty column has no width to step past, so there is nowhere new to go.
      if (column_width_ == 0) return false;
      // The next column starts after the widest block so far plus the gap.
      at_col += column_width_ + kGap;
      at_row = region_.row;
    }
    if (at_col + width > region_.col + region_.cols) return false;
    row = at_row;
    col = at_col;
    take(row, col, width, height);
    return true;
  }

  // The lines left in the current column (or a new one), and where.
  int room(int width, int& row, int& col) const {
    // The current column still has room while its cursor lies inside the region.
    if (col_ + width <= region_.col + region_.cols && row_ < region_.row + region_.rows) {
      row = row_;
      col = col_;
      return region_.row + region_.rows - row_;
    }
    const int next = col_ + column_width_ + kGap;
    if (column_width_ > 0 && next + width <= region_.col + region_.cols) {
      row = region_.row;
      col = next;
      return region_.rows;
    }
    return 0;
  }

  // A block `width` x `height` now stands at (row, col).
  void take(int row, int col, int width, int height) {
    // Moving to a new column resets its width, so the next step right is measured from this column
    // alone.
    if (col != col_) column_width_ = 0;
    // Leaves one blank row under each block.
    row_ = row + height + 1;
    col_ = col;
    column_width_ = std::max(column_width_, width);
  }

 private:
  Region region_;
  int row_;
  int col_;
  int column_width_ = 0;
};

std::vector<std::string> cut(const std::vector<std::string>& lines, int rows) {
  if (static_cast<int>(lines.size()) <= rows) return lines;
  // One row or none leaves no room for even one kept line beside the count, so the block is
  // dropped.
  if (rows <= 1) return {};
  // Keeps rows - 1 lines and puts a count line in place of the rest: 12 lines into 5 rows keeps 4
  // and says 8 more.
  std::vector<std::string> kept(lines.begin(), lines.begin() + (rows - 1));
  kept.push_back("\xE2\x80\xA6 and " + std::to_string(static_cast<int>(lines.size()) - (rows - 1)) + " more");
  return kept;
}

}  // namespace

int text_rows_shown(int term_rows, bool prompt) {
  // A terminal taller than the game's screen shows all of it with spare rows below; otherwise the
  // prompt, if any, takes the last row.
  if (term_rows > pc::TextScreen::kRows) return pc::TextScreen::kRows;
  return std::max(0, term_rows - (prompt ? 1 : 0));
}

void draw_text_screen(CellGrid& grid, const pc::TextScreen::Snapshot& screen, int rows) {
  for (int row = 0; row < std::min(rows, grid.rows()); ++row) {
    for (int col = 0; col < std::min(pc::TextScreen::kCols, grid.cols()); ++col) {
      const auto& cell = screen.cells[static_cast<std::size_t>(row * pc::TextScreen::kCols + col)];
      std::string glyph;
      // A zero byte shows as a space, and control characters or glyphs not one column wide become
      // spaces, so each cell stays one column and the grid stays aligned.
      const char32_t ch = cell.ch == 0 ? U' ' : pc::cp437_to_unicode(cell.ch);
      pc::append_utf8(glyph, ch < 0x20 || display_width(ch) != 1 ? U' ' : ch);
      // The attribute's low four bits pick the foreground and the next three the background.
      grid.at(row, col) = GridCell{glyph,
                                   CellStyle{text_colour(cell.attr & 0x0F), text_colour((cell.attr >> 4) & 0x07)}};
    }
  }
}

std::vector<PlacedBlock> place_results(const std::vector<std::vector<std::string>>& blocks, int cols, int rows) {
  const int free_rows = rows - 1;  // the last is the prompt's
  const int right_col = pc::TextScreen::kCols + kGap;
  // Leaves one blank row under the game's screen; on a terminal no taller than that screen, the
  // lower region has no rows and takes nothing.
  const int below_row = pc::TextScreen::kRows + 1;
  Flow right({0, right_col, free_rows, cols - right_col});
  Flow below({below_row, 0, free_rows - below_row, cols});
  std::vector<PlacedBlock> placed;
  for (const std::vector<std::string>& lines : blocks) {
    // An empty block takes no place.
    if (lines.empty()) continue;
    PlacedBlock block;
    block.width = block_width(lines);
    const int height = static_cast<int>(lines.size());
    if (right.fit(block.width, height, block.row, block.col) || below.fit(block.width, height, block.row, block.col)) {
      block.lines = lines;
      placed.push_back(std::move(block));
      continue;
    }
    int right_row = 0, right_at = 0, below_row_at = 0, below_at = 0;
    const int right_room = right.room(block.width, right_row, right_at);
    const int below_room = below.room(block.width, below_row_at, below_at);
    // On equal room the right region wins.
    Flow& flow = right_room >= below_room ? right : below;
    const int room = std::max(right_room, below_room);
    block.lines = cut(lines, room);
    // When the room is one row or less, nothing of the block is drawn.
    if (block.lines.empty()) continue;
    block.row = right_room >= below_room ? right_row : below_row_at;
    block.col = right_room >= below_room ? right_at : below_at;
    // Records the cut block so later blocks go under it.
    flow.take(block.row, block.col, block.width, static_cast<int>(block.lines.size()));
    placed.push_back(std::move(block));
  }
  return placed;
}

void draw_text_phase(CellGrid& grid, const pc::TextScreen::Snapshot& screen, const PartyView& view) {
  const bool prompt = !view.prompt.empty();
  draw_text_screen(grid, screen, text_rows_shown(grid.rows(), prompt));
  for (const PlacedBlock& block : place_results({view.photo_finish, view.standings}, grid.cols(), grid.rows())) {
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
      // Each block's first line is its heading.
      const CellStyle style = i == 0 ? kHeadingStyle : kPlainStyle;
      grid.put(block.row + static_cast<int>(i), block.col, block.lines[i], style, block.width);
    }
  }
  if (prompt) {
    const int last = grid.rows() - 1;
    // Blanks the whole last row in one style before the prompt is written.
    grid.fill(last, 0, 1, grid.cols(), kPlainStyle);
    grid.put(last, 0, view.prompt, kStrongStyle);
  }
}

}  // namespace frontend::terminal
