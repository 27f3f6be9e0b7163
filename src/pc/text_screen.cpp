/*
 * Keeps an 80 x 25 grid of character cells and a cursor behind one mutex. teletype writes a byte
 * at the cursor and moves it, calling the _locked helpers, which assume that mutex is already
 * held. Every change bumps the version counter so a reader can tell when to redraw. Readers copy
 * cells or cursor under the same lock.
 */
#include "pc/text_screen.h"

#include <algorithm>
#include <string>

namespace pc {

TextScreen::TextScreen() { cells_.fill(Cell{}); }

void TextScreen::clear() {
  std::lock_guard lock(mutex_);
  cells_.fill(Cell{});
  row_ = 0;
  col_ = 0;
  version_.fetch_add(1, std::memory_order_release);
}

void TextScreen::scroll_locked() {
  std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kCols, cells_.end(), Cell{});
}

void TextScreen::newline_locked() {
  col_ = 0;
  if (++row_ >= kRows) {
    scroll_locked();
    row_ = kRows - 1;
  }
}

void TextScreen::teletype(uint8_t byte) {
  std::lock_guard lock(mutex_);
  switch (byte) {
    case '\a':
      return;
    case '\b':
      if (col_ > 0) --col_;
      break;
    case '\t':
      // The tab goes to the next multiple of 8: column 5 becomes 8, and column 77 becomes 80,
      // which is past the last column, so a new line starts.
      col_ = (col_ / 8 + 1) * 8;
      if (col_ >= kCols) newline_locked();
      break;
    case '\n':
      newline_locked();
      break;
    case '\r':
      col_ = 0;
      break;
    default: {
      // Only the character is written; the cell keeps its attribute.
      Cell& c = cells_[row_ * kCols + col_];
      c.ch = byte;
      if (++col_ >= kCols) newline_locked();
    }
  }
  version_.fetch_add(1, std::memory_order_release);
}

TextScreen::Snapshot TextScreen::snapshot() const {
  std::lock_guard lock(mutex_);
  return Snapshot{cells_, row_, col_};
}

TextScreen::Cell TextScreen::cell(int row, int col) const {
  std::lock_guard lock(mutex_);
  return cells_[row * kCols + col];
}

int TextScreen::cursor_row() const {
  std::lock_guard lock(mutex_);
  return row_;
}

int TextScreen::cursor_col() const {
  std::lock_guard lock(mutex_);
  return col_;
}

std::string TextScreen::row_text(int row) const {
  std::lock_guard lock(mutex_);
  std::string s;
  for (int c = 0; c < kCols; ++c) s += static_cast<char>(cells_[row * kCols + c].ch);
  // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string
  // is erased and the result is empty.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace pc
