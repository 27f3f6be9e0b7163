/*
 * Wraps a libvterm terminal of the given size, with UTF-8 input and the alternate screen enabled.
 * feed passes a program's output through the emulation, and the readers turn the resulting cells
 * back into UTF-8 text or RGB colours. row does the cell reading for text, find_row and find_col,
 * so all of them share its handling of blanks and double-width characters.
 */
#include "support/term_screen.h"

#include <vterm.h>

#include "pc/cp437.h"

namespace testing_support {

namespace {}  // namespace

// vterm_new takes rows before columns, the reverse of this constructor's order.
TermScreen::TermScreen(int cols, int rows) : cols_(cols), rows_(rows), vt_(vterm_new(rows, cols)) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

TermScreen::~TermScreen() { vterm_free(vt_); }

void TermScreen::feed(const std::string& bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  // The terminal's answers to the program's questions are not wanted here.
  char drain[4096];
  // Reads in chunks until nothing is left, so the output buffer never fills.
  while (vterm_output_read(vt_, drain, sizeof drain) > 0) {
  }
}

std::string TermScreen::row(int row, int from) const {
  std::string text;
  for (int col = from; col < cols_; ++col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    // An empty cell of nonzero width reads as a space; one of width zero adds nothing.
    if (cell.chars[0] == 0) {
      if (cell.width != 0) text += ' ';
      continue;
    }
    for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) pc::append_utf8(text, cell.chars[k]);
    // A double-width character fills two cells, so the cell after it is skipped.
    if (cell.width == 2) ++col;
  }
  // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, leaving an empty
  // string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string TermScreen::text() const {
  std::string all;
  for (int r = 0; r < rows_; ++r) all += row(r) + "\n";
  return all;
}

int TermScreen::find_row(const std::string& what) const {
  for (int r = 0; r < rows_; ++r) {
    if (row(r).find(what) != std::string::npos) return r;
  }
  return -1;
}

int TermScreen::find_col(const std::string& what) const {
  const int r = find_row(what);
  if (r < 0) return -1;
  // Columns, not bytes: count the cells before it.
  const std::string line = row(r);
  const std::string before = line.substr(0, line.find(what));
  int col = 0;
  // Counts only bytes that are not UTF-8 continuation bytes (10xxxxxx). For example, "aé" is 0x61
  // 0xC3 0xA9, where 0xA9 is a continuation byte, so col is 2.
  for (unsigned char c : before) col += (c & 0xC0) != 0x80;
  return col;
}

uint32_t TermScreen::background(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  VTermColor bg = cell.bg;
  // Turns indexed and default colours into RGB before they are packed as 0xRRGGBB.
  vterm_screen_convert_color_to_rgb(screen_, &bg);
  return (static_cast<uint32_t>(bg.rgb.red) << 16) | (static_cast<uint32_t>(bg.rgb.green) << 8) | bg.rgb.blue;
}

}  // namespace testing_support
