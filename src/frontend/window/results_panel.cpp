/*
 * Lays out the results screen: a photo-finish block and a standings block of ready-made lines in
 * the monospaced font, each with colour squares, and the key prompt in a band. Letter sizes are
 * found by stepping down from a maximum until a grid of characters and rows fits, so widths come
 * from code point counts rather than measured strings. draw_results first fits both blocks beside
 * the table, stacked or side by side; when there is room under the table it also tries the
 * standings there in up to three columns, and uses that split when both its sizes beat the first.
 */
#include "frontend/window/results_panel.h"

#include <algorithm>
#include <cctype>

#include "frontend/window/party_text.h"

namespace frontend {

namespace {

constexpr Pixel kBackdrop = 0xFF101820;
constexpr Pixel kHeading = 0xFFFFD75F;
constexpr Pixel kLine = 0xFFF0F0F0;
constexpr Pixel kPrompt = 0xFFFFFFFF;
constexpr Pixel kPromptBand = 0xFF283848;
constexpr int kMarkChars = 2;  // the colour mark and a space before a line
constexpr int kGapChars = 2;   // between blocks side by side

int code_points(const std::string& text) {
  int n = 0;
  // Counts the bytes that are not 10xxxxxx, one per code point: "é" takes two bytes but counts 1.
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

int widest(const std::vector<std::string>& lines) {
  int w = 0;
  for (const std::string& line : lines) w = std::max(w, code_points(line));
  return w;
}

TextStyle mono(int px, Pixel colour) { return {.px = px, .colour = colour, .bold = false, .mono = true}; }

// The width of `chars` characters of the monospaced font at `px`.
int mono_width(int chars, int px) {
  if (chars <= 0) return 0;
  // A run of '0's stands for any line, since every character of the monospaced font has the same
  // advance.
  return text_width(std::string(static_cast<std::size_t>(chars), '0'), mono(px, kLine));
}

bool fits(int cols, int rows, Size area, int px) {
  return mono_width(cols, px) <= area.w && rows * line_height(px) <= area.h;
}

int largest_fit(int cols, int rows, Size area, int max_px) {
  // Returns 6 even when nothing fits, so callers always get a drawable size.
  for (int px = max_px; px >= 6; --px) {
    if (fits(cols, rows, area, px)) return px;
  }
  return 6;
}

// The player whose place (photo finish) or standing (standings) is `place`.
const PartyPlayer* player_at(const PartyView& view, int place, bool standing) {
  // Places start at 1; zero is what line_place gives a line without one.
  if (place <= 0) return nullptr;
  for (const PartyPlayer& p : view.players) {
    // When several players share a place, the first in the list is taken.
    if ((standing ? p.standing : p.place) == place) return &p;
  }
  return nullptr;
}

// One block of lines from (x, y): the heading in yellow, then each runner's
// line after a square of their colour, in `columns` columns side by side
// (down the first, then the next).
void draw_block(const PartyView& view, const std::vector<std::string>& lines, bool standings, int x, int y, int px,
                int columns, Canvas& canvas) {
  if (lines.empty()) return;
  const int line = line_height(px);
  const int mark_w = mono_width(kMarkChars, px);
  const int column_w = mono_width(widest(lines) + kMarkChars + kGapChars, px);
  // lines[0] is the heading; the rest fill rows per column. Example: 7 body lines in 3 columns
  // make (7 + 2) / 3 = 3 rows.
  const int rows = (static_cast<int>(lines.size()) - 1 + columns - 1) / std::max(1, columns);
  draw_text(canvas, lines[0], x, y, {.px = px, .colour = kHeading, .bold = true, .mono = true});
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int index = static_cast<int>(i) - 1;
    const int left = x + index / std::max(1, rows) * column_w;
    const int top = y + (1 + index % std::max(1, rows)) * line;
    // The square is drawn only when the line starts with a place that matches a player.
    if (const PartyPlayer* p = player_at(view, line_place(lines[i]), standings)) {
      const int side = std::max(2, line * 3 / 5);
      // The square is centred in three quarters of the mark's width, leaving a gap before the
      // text.
      canvas.fill({left + (mark_w * 3 / 4 - side) / 2, top + (line - side) / 2, side, side}, argb(p->rgb));
    }
    draw_text(canvas, lines[i], left + mark_w, top, mono(px, kLine));
  }
}

// The largest letters for `lines` in `area` in one to three columns.
struct ColumnsFit {
  int px = 0;
  int columns = 1;
};
ColumnsFit fit_columns(const std::vector<std::string>& lines, Size area, int max_px) {
  ColumnsFit best;
  const int body = static_cast<int>(lines.size()) - 1;
  // Up to three columns, and never more columns than body lines.
  for (int columns = 1; columns <= 3 && columns <= std::max(1, body); ++columns) {
    // One row for the heading plus each column's share of the body.
    const int rows = 1 + (body + columns - 1) / columns;
    // Each column takes the widest line, its mark and a gap; the last column needs no gap.
    const int cols = columns * (widest(lines) + kMarkChars + kGapChars) - kGapChars;
    const int px = largest_fit(cols, rows, area, max_px);
    // Only a strictly larger size replaces the best, so the fewest columns win a tie.
    if (px > best.px) best = {px, columns};
  }
  return best;
}

Rect inset(const Rect& r, int margin) { return {r.x + margin, r.y + margin, r.w - 2 * margin, r.h - 2 * margin}; }

// What the keys do, in the band: on one line when it fits, else a line for
// each of its parts (parted by four spaces).
void draw_prompt(const std::string& prompt, const Rect& band, Canvas& canvas) {
  if (prompt.empty() || band.w <= 0 || band.h <= 0) return;
  std::vector<std::string> parts;
  // Allowing start to equal the size lets a trailing separator yield one empty part, which is
  // dropped; start then passes the end.
  for (std::size_t start = 0; start <= prompt.size();) {
    std::size_t end = prompt.find("    ", start);
    if (end == std::string::npos) end = prompt.size();
    std::string part = prompt.substr(start, end - start);
    while (!part.empty() && part.front() == ' ') part.erase(part.begin());
    // Empty parts from doubled or trailing separators are dropped; leading spaces left by longer
    // runs of spaces were trimmed just above.
    if (!part.empty()) parts.push_back(part);
    start = end + 4;
  }
  const int margin = std::max(4, band.h / 12);
  const Size room{band.w - 2 * margin, band.h - 2 * margin};
  const int max_px = std::clamp(band.h / 3, 8, 44);
  // The largest px from max_px down to 8 at which every line fits the room, or 0 when none does.
  auto size_for = [&](const std::vector<std::string>& lines) {
    for (int px = max_px; px >= 8; --px) {
      const TextStyle style{.px = px, .colour = kPrompt, .bold = true};
      int w = 0;
      for (const std::string& l : lines) w = std::max(w, text_width(l, style));
      if (w <= room.w && static_cast<int>(lines.size()) * line_height(px) <= room.h) return px;
    }
    return 0;
  };
  std::vector<std::string> lines{prompt};
  int px = size_for(lines);
  // The stacked parts replace the single line only when they allow strictly larger letters.
  if (const int stacked = parts.size() > 1 ? size_for(parts) : 0; stacked > px) {
    lines = parts;
    px = stacked;
  }
  // When nothing fits, the smallest size is used anyway.
  if (px == 0) px = 8;
  canvas.fill(band, kPromptBand);
  const TextStyle style{.px = px, .colour = kPrompt, .bold = true};
  const int total = static_cast<int>(lines.size()) * line_height(px);
  // The lines are centred in the band as one group.
  int y = band.y + (band.h - total) / 2;
  for (const std::string& l : lines) {
    draw_text(canvas, l, band.x + (band.w - text_width(l, style)) / 2, y, style);
    y += line_height(px);
  }
}

}  // namespace

// Reads the number after a line's leading spaces when a '.' follows it: "  3. Ana" gives 3 and "12
// Ana" gives 0. Reading stops once place reaches 1000, so a number of five or more digits gives 0,
// as a digit, not '.', comes next.
int line_place(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  int place = 0;
  const std::size_t first = i;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) != 0 && place < 1000) {
    place = place * 10 + (line[i] - '0');
    ++i;
  }
  return i > first && i < line.size() && line[i] == '.' ? place : 0;
}

ResultsArrangement arrange_results(const std::vector<std::vector<std::string>>& blocks, Size area, int max_px) {
  // Starting at -1 row and minus one gap means the blank row or gap counts only between blocks:
  // blocks of 5 and 9 lines stack to -1 + 6 + 10 = 15 rows.
  int stacked_cols = 0;
  int stacked_rows = -1;
  int side_cols = -kGapChars;
  int side_rows = 0;
  int shown = 0;
  for (const auto& block : blocks) {
    if (block.empty()) continue;
    ++shown;
    const int cols = widest(block) + kMarkChars;
    const int rows = static_cast<int>(block.size());
    stacked_cols = std::max(stacked_cols, cols);
    stacked_rows += rows + 1;
    side_cols += cols + kGapChars;
    side_rows = std::max(side_rows, rows);
  }
  // Size 0 tells draw_results there is nothing to draw.
  if (shown == 0 || area.w <= 0 || area.h <= 0) return {};
  const int stacked = largest_fit(stacked_cols, stacked_rows, area, max_px);
  // A single block has no side-by-side choice.
  if (shown < 2) return {stacked, false};
  const int side = largest_fit(side_cols, side_rows, area, max_px);
  // Side by side only when strictly larger; a tie stays stacked.
  return side > stacked ? ResultsArrangement{side, true} : ResultsArrangement{stacked, false};
}

void draw_results(const PartyView& view, const ResultsLayout& layout, Canvas& canvas) {
  canvas.fill({0, 0, canvas.size().w, canvas.size().h}, kBackdrop);
  // Both follow the column's height: 720 rows give a margin of 12 and letters of at most 60 px.
  const int margin = std::max(6, layout.side.h / 60);
  const int max_px = std::max(12, layout.side.h / 12);
  // Index 1 is the standings, which the standings flag in the loop below relies on.
  const std::vector<std::vector<std::string>> blocks{view.photo_finish, view.standings};

  // Both blocks beside the table, the prompt under it...
  Rect side = layout.side;
  Rect band = layout.below;
  const int min_band = std::max(24, canvas.size().h / 12);
  if (band.h < min_band) {  // no room under the table: at the column's foot
    band = {side.x, side.y + side.h - min_band, side.w, min_band};
    side.h -= min_band;
  }
  const Rect area = inset(side, margin);
  const ResultsArrangement together = arrange_results(blocks, {area.w, area.h}, max_px);

  // ... or, with many runners, the photo finish beside the table with the
  // prompt at its foot and the standings in columns under the table, when
  // that makes the smaller letters larger.
  if (!view.photo_finish.empty() && !view.standings.empty() && layout.below.h >= min_band) {
    // The prompt takes a foot of at least min_band or a fifth of the column's height, the photo
    // finish the rest of the column, and the standings the whole area under the table.
    const int foot = std::max(min_band, layout.side.h / 5);
    const Rect finish_area = inset({layout.side.x, layout.side.y, layout.side.w, layout.side.h - foot}, margin);
    const Rect standings_area = inset(layout.below, margin);
    const ResultsArrangement finish = arrange_results({view.photo_finish}, {finish_area.w, finish_area.h}, max_px);
    const ColumnsFit standings = fit_columns(view.standings, {standings_area.w, standings_area.h}, max_px);
    // The split is used only when its smaller size is strictly larger than the together size.
    if (std::min(finish.px, standings.px) > together.px) {
      draw_prompt(view.prompt, {layout.side.x, layout.side.y + layout.side.h - foot, layout.side.w, foot}, canvas);
      draw_block(view, view.photo_finish, false, finish_area.x, finish_area.y, finish.px, 1, canvas);
      draw_block(view, view.standings, true, standings_area.x, standings_area.y, standings.px, standings.columns,
                 canvas);
      return;
    }
  }

  draw_prompt(view.prompt, band, canvas);
  // The prompt is drawn even when the blocks get no size.
  if (together.px == 0) return;
  int x = area.x;
  int y = area.y;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (blocks[b].empty()) continue;
    draw_block(view, blocks[b], b == 1, x, y, together.px, 1, canvas);
    if (together.side_by_side) {
      // Side by side, the next block starts after this one's widest line, mark and gap; stacked,
      // below its lines and one blank row.
      x += mono_width(widest(blocks[b]) + kMarkChars + kGapChars, together.px);
    } else {
      y += (static_cast<int>(blocks[b].size()) + 1) * line_height(together.px);
    }
  }
}

}  // namespace frontend
