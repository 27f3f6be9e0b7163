/*
 * Lays out the night's last screen on a cell grid, from the top down, each section starting where
 * the last one ended. It shows a heading with the race count, then the top three (beside a large 1
 * in the winner's colour when the terminal is tall enough), then the other entries wrapped into as
 * many columns as the leftover rows need. After them come the fastest race, the closest finish,
 * the saved paths, and the prompt pinned to the last row. draw_entry is the one row format every
 * entry shares: place, swatch, name and right-aligned points.
 */
#include "frontend/terminal/podium_screen.h"

#include <algorithm>

#include "frontend/picture/legend.h"
#include "frontend/terminal/big_text.h"
#include "frontend/terminal/terminal_style.h"

namespace frontend::terminal {

namespace {

// The player's number, found by name and colour among the night's players
// (the table keeps neither number nor id); else none.
int number_of(const PodiumEntry& entry, const PartyView& view) {
  // Matches on name and colour together, so two players with the same name are told apart by
  // colour; the first match wins.
  for (const PartyPlayer& p : view.players) {
    if (p.name == entry.name && p.rgb == entry.rgb) return p.number;
  }
  // Zero makes draw_entry leave two blank columns where the swatch would go.
  return 0;
}

void draw_entry(CellGrid& grid, int row, int col, int width, const PodiumEntry& entry, const PartyView& view,
                CellStyle style) {
  int x = col;
  const int end = col + width;
  x += grid.put(row, x, place_text(entry.place), style, end - x);
  // The swatch starts at column col + 5 or later, so short place texts still line up; a longer
  // place text pushes it right, one gap after it.
  x = std::max(x + 1, col + 5);
  const int number = number_of(entry, view);
  x += grid.put(row, x, number > 0 ? swatch_text(number) : "  ", swatch_style(entry.rgb), end - x);
  ++x;
  const std::string points = std::to_string(entry.points) + (entry.points == 1 ? " point" : " points");
  // Right-aligns the points: with end 48 and "12 points" (9 wide) the name stops at column 38,
  // leaving one space; max keeps name_end from falling left of x on a narrow entry.
  const int name_end = std::max(x, end - text_width(points) - 1);
  grid.put(row, x, entry.name, style, name_end - x);
  grid.put(row, name_end + 1, points, style, end - name_end - 1);
}

}  // namespace

void draw_podium(CellGrid& grid, const PartyView& view) {
  const int cols = grid.cols();
  const int rows = grid.rows();
  int row = 0;
  const std::string races = std::to_string(view.races) + (view.races == 1 ? " race" : " races");
  grid.put(row++, 1, "MARTELO party: the podium after " + races, kHeadingStyle, cols - 2);
  ++row;
  // The top three, the winner's place in big digits where there is room.
  const std::size_t top = std::min<std::size_t>(3, view.podium.size());
  const int entry_width = std::min(cols - 2, 48);
  // The big digit needs spare rows, and the bar rises one row per two podium entries: 24 rows for
  // one entry, 29 for ten.
  const bool big = !view.podium.empty() && rows >= 24 + static_cast<int>(view.podium.size()) / 2;
  if (big) {
    const std::vector<std::string> one = big_text("1");
    const int big_col = 1;
    for (int i = 0; i < kBigRows; ++i)
      grid.put(row + i, big_col, one[static_cast<std::size_t>(i)], swatch_style(view.podium[0].rgb));
    const int x = big_col + big_text_width("1") + 2;
    for (std::size_t i = 0; i < top; ++i) {
      // Beside the digit the entries are two rows apart, and the width shrinks so no entry reaches
      // the grid's last column.
      draw_entry(grid, row + static_cast<int>(i) * 2, x, std::min(entry_width, cols - x - 1), view.podium[i], view,
                 i == 0 ? kHeadingStyle : kStrongStyle);
    }
    row += kBigRows + 1;
  } else {
    for (std::size_t i = 0; i < top; ++i) draw_entry(grid, row++, 1, entry_width, view.podium[i], view, kStrongStyle);
    ++row;
  }
  // The rest of the table, in columns when it is long.
  const int facts = 3 + static_cast<int>(view.saved_to.size()) + (view.prompt.empty() ? 0 : 1);
  const int table_rows = std::max(1, rows - row - facts - 1);
  const std::size_t rest = view.podium.size() - top;
  // Ceiling division: 25 remaining entries in 10 rows need 3 columns; entries run down a column
  // before moving right.
  const int columns = std::max(1, static_cast<int>((rest + table_rows - 1) / table_rows));
  const int column_width = std::max(1, (cols - 1) / columns);
  for (std::size_t i = 0; i < rest; ++i) {
    const int r = row + static_cast<int>(i) % table_rows;
    const int c = 1 + static_cast<int>(i) / table_rows * column_width;
    draw_entry(grid, r, c, std::min(column_width - 2, entry_width), view.podium[top + i], view, kPlainStyle);
  }
  // Moves past the tallest column and one blank row.
  if (rest > 0) row += std::min(static_cast<int>(rest), table_rows) + 1;
  if (!view.fastest_race.empty() && row < rows) grid.put(row++, 1, "Fastest race: " + view.fastest_race, kPlainStyle);
  if (!view.closest_finish.empty() && row < rows)
    grid.put(row++, 1, "Closest finish: " + view.closest_finish, kPlainStyle);
  for (const std::string& path : view.saved_to) {
    // Stops short of the last row, which the prompt may take.
    if (row >= rows - 1) break;
    grid.put(row++, 1, "Saved: " + path, kQuietStyle);
  }
  if (!view.prompt.empty()) {
    grid.fill(rows - 1, 0, 1, cols, kPlainStyle);
    grid.put(rows - 1, 0, view.prompt, kStrongStyle);
  }
}

}  // namespace frontend::terminal
