/*
 * Filters UTF-8 text down to printable code points with their terminal widths, composes it into a
 * grid of styled cells, and turns grids into escape sequences. for_each_printable is the one
 * filter behind printable, text_width and CellGrid::put, so the width that is measured is the
 * width that is drawn. GridPainter keeps a copy of the cells it last wrote and emits a cursor
 * move, a colour change and a glyph only for cells that differ. It treats a wide character and its
 * empty right half as one cell.
 */
#include "frontend/terminal/cell_grid.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <cstdio>

#include "pc/cp437.h"

namespace frontend::terminal {

namespace {

// This lies above every Unicode code point, so it can never be taken for a character.
constexpr char32_t kBad = 0xFFFFFFFF;

// The next code point of `s` from `i` (which it moves on), or kBad for a
// malformed sequence (one byte skipped).
char32_t next_code_point(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<uint8_t>(s[i++]);
  if (b0 < 0x80) return b0;
  int len = 0;
  char32_t ch = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 1;
    ch = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 2;
    ch = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 3;
    ch = b0 & 0x07;
  } else {
    // Either a stray continuation byte (80h–BFh) or a lead byte from F8h up.
    return kBad;
  }
  for (int k = 0; k < len; ++k) {
    // A sequence cut short leaves `i` on the offending byte, so that byte is read afresh as the
    // start of the next code point.
    if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return kBad;
    ch = (ch << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  // Overlong forms, values past Unicode's range and surrogates are rejected. For example, C0 80
  // decodes to 0, which is below kLeast[1] = 80h, so a NUL cannot slip through disguised.
  if (ch < kLeast[len] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return kBad;
  return ch;
}

// The code points of `utf8` that may be printed, with their widths. An
// escape sequence goes whole: ESC and what follows up to its final byte.
template <typename Take>
void for_each_printable(std::string_view utf8, Take take) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t ch = next_code_point(utf8, i);
    if (ch == 0x1B) {
      // A CSI ends at its first byte in 40h–7Eh, an OSC at BEL or ESC. An unterminated one
      // swallows the rest of the text.
      if (i < utf8.size() && (utf8[i] == '[' || utf8[i] == ']')) {
        const bool osc = utf8[i] == ']';
        ++i;
        while (i < utf8.size()) {
          const auto c = static_cast<uint8_t>(utf8[i++]);
          if (osc ? (c == 0x07 || c == 0x1B) : (c >= 0x40 && c <= 0x7E)) break;
        }
      } else if (i < utf8.size()) {
        ++i;  // a two-byte escape
      }
      continue;
    }
    if (ch == kBad) continue;
    // A width of -1 means the character must not be printed, so it is skipped without taking a
    // column.
    const int width = display_width(ch);
    if (width < 0) continue;
    take(ch, width);
  }
}

locale_t utf8_locale() {
  // The locale is made once and kept for the process. If the system has no C.UTF-8, it is null and
  // display_width rejects every non-ASCII character.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

void append_sgr(std::string& out, const CellStyle& style, Colours colours) {
  char buf[80];
  int n = 0;
  const auto r = [](Pixel p) { return static_cast<unsigned>((p >> 16) & 0xFF); };
  const auto g = [](Pixel p) { return static_cast<unsigned>((p >> 8) & 0xFF); };
  const auto b = [](Pixel p) { return static_cast<unsigned>(p & 0xFF); };
  // The leading 0 resets attributes, so bold from an earlier cell does not carry over. Without
  // true colour, each colour is sent as an xterm 256-colour index.
  if (colours == Colours::TrueColour) {
    n = std::snprintf(buf, sizeof buf, "\x1b[0;%s38;2;%u;%u;%u;48;2;%u;%u;%um", style.bold ? "1;" : "", r(style.fg),
                      g(style.fg), b(style.fg), r(style.bg), g(style.bg), b(style.bg));
  } else {
    n = std::snprintf(buf, sizeof buf, "\x1b[0;%s38;5;%d;48;5;%dm", style.bold ? "1;" : "", xterm_256_colour(style.fg),
                      xterm_256_colour(style.bg));
  }
  out.append(buf, static_cast<std::size_t>(n));
}

}  // namespace

int display_width(char32_t ch) {
  // C0 and C1 controls and DEL are never printed. Printable ASCII is one column without consulting
  // the locale.
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return -1;
  if (ch < 0x7F) return 1;
  // Bidirectional controls would turn the rest of a line around.
  if ((ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069)) return -1;
  const locale_t locale = utf8_locale();
  if (locale == static_cast<locale_t>(nullptr)) return -1;
  // uselocale changes only the calling thread's locale, and the old one is put back straight after
  // wcwidth.
  const locale_t before = uselocale(locale);
  const int width = wcwidth(static_cast<wchar_t>(ch));
  uselocale(before);
  return width;
}

std::string printable(std::string_view utf8) {
  std::string out;
  for_each_printable(utf8, [&out](char32_t ch, int) { pc::append_utf8(out, ch); });
  return out;
}

int text_width(std::string_view utf8) {
  int width = 0;
  for_each_printable(utf8, [&width](char32_t, int w) { width += w; });
  return width;
}

// Negative sizes give an empty grid.
CellGrid::CellGrid(int cols, int rows, CellStyle blank)
    : cols_(std::max(0, cols)), rows_(std::max(0, rows)), cells_(static_cast<std::size_t>(cols_) * rows_) {
  for (GridCell& cell : cells_) cell.style = blank;
}

int CellGrid::put(int row, int col, std::string_view utf8, CellStyle style, int max_cols) {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return 0;
  // For example, col 10 with max_cols 5 on an 80-column grid stops before column 15.
  const int end = max_cols < 0 ? cols_ : std::min(cols_, col + max_cols);
  int x = col;
  GridCell* last = nullptr;
  bool full = false;
  for_each_printable(utf8, [&](char32_t ch, int width) {
    if (full) return;
    // A combining mark at the very start has no letter to join and is dropped.
    if (width == 0) {
      if (last != nullptr) pc::append_utf8(last->glyph, ch);  // a combining mark joins its letter
      return;
    }
    // Once one character does not fit, everything after it is left out too. For example, a wide
    // character at column 79 of 80 needs 79 + 2 > 80, so it and any narrow characters after it are
    // dropped.
    if (x + width > end) {
      full = true;
      return;
    }
    GridCell& cell = at(row, x);
    cell.glyph.clear();
    pc::append_utf8(cell.glyph, ch);
    cell.style = style;
    cell.hole = false;
    last = &cell;
    // The right half gets an empty glyph, which the painter reads as part of the character on its
    // left.
    if (width == 2) {
      GridCell& right = at(row, x + 1);
      right.glyph.clear();
      right.style = style;
      right.hole = false;
    }
    x += width;
  });
  return x - col;
}

void CellGrid::fill(int row, int col, int rows, int cols, CellStyle style) {
  for (int r = std::max(0, row); r < std::min(rows_, row + rows); ++r) {
    for (int c = std::max(0, col); c < std::min(cols_, col + cols); ++c) at(r, c) = GridCell{" ", style, false};
  }
}

void CellGrid::hole(int row, int col, int rows, int cols) {
  for (int r = std::max(0, row); r < std::min(rows_, row + rows); ++r) {
    for (int c = std::max(0, col); c < std::min(cols_, col + cols); ++c) at(r, c).hole = true;
  }
}

std::string CellGrid::row_text(int row) const {
  std::string text;
  // Holes read as spaces, and a wide character's empty right half adds nothing.
  for (int c = 0; c < cols_; ++c) text += at(row, c).hole ? " " : at(row, c).glyph;
  // For a row of only spaces, npos + 1 wraps to 0 and gives an empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string GridPainter::draw(const CellGrid& grid) {
  std::string out;
  const std::size_t count = static_cast<std::size_t>(grid.cols()) * grid.rows();
  // A new width, a new cell count or invalidate() makes every cell count as changed.
  if (grid.cols() != cols_ || shown_.size() != count) {
    cols_ = grid.cols();
    shown_.assign(count, GridCell{"\x01", {}, false});  // matches no real cell: all written
  }
  int cursor_row = -1;
  int cursor_col = -1;
  const CellStyle* style = nullptr;
  for (int row = 0; row < grid.rows(); ++row) {
    for (int col = 0; col < grid.cols(); ++col) {
      const GridCell& cell = grid.at(row, col);
      GridCell& shown = shown_[static_cast<std::size_t>(row) * cols_ + col];
      // The hole is recorded but never written, because the picture draws over it.
      if (cell.hole) {
        shown = cell;
        continue;
      }
      if (cell.glyph.empty()) {
        shown = cell;  // the right half of a wide character: written with its left
        continue;
      }
      // A cell is wide when its right neighbour has an empty glyph, which only put's
      // wide-character path leaves.
      const bool wide = col + 1 < grid.cols() && grid.at(row, col + 1).glyph.empty();
      GridCell* shown_right = wide ? &shown_[static_cast<std::size_t>(row) * cols_ + col + 1] : nullptr;
      // Unchanged cells are skipped. A wide one is rewritten when either of its halves changed.
      if (cell == shown && (!wide || grid.at(row, col + 1) == *shown_right)) continue;
      shown = cell;
      // Changed cells in a run need no cursor move, since the cursor already stands just after the
      // last glyph written (two columns on for a wide one).
      if (row != cursor_row || col != cursor_col) {
        char buf[24];
        const int n = std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
        out.append(buf, static_cast<std::size_t>(n));
      }
      // The colour sequence is sent only when the style differs from the last cell written; the
      // first written cell always gets one.
      if (style == nullptr || *style != cell.style) append_sgr(out, cell.style, colours_);
      style = &cell.style;
      out += cell.glyph;
      cursor_row = row;
      cursor_col = col + (wide ? 2 : 1);
      if (wide) {
        *shown_right = grid.at(row, col + 1);
        ++col;
      }
    }
  }
  // Attributes are reset so later output is not drawn in the last cell's colours.
  if (style != nullptr) out += "\x1b[0m";
  return out;
}

}  // namespace frontend::terminal
