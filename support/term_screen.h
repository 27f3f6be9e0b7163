// A terminal's screen as a test reads it: what a program wrote to its
// terminal, fed through a real terminal emulation (libvterm), its rows read
// back as text and its cells' colours as RGB.
#pragma once

#include <cstdint>
#include <string>

struct VTerm;
struct VTermScreen;

namespace testing_support {

class TermScreen {
 public:
  TermScreen(int cols, int rows);
  ~TermScreen();
  TermScreen(const TermScreen&) = delete;
  TermScreen& operator=(const TermScreen&) = delete;

  // Everything written to the terminal, from the start: the screen shows
  // what it shows after the last byte.
  void feed(const std::string& bytes);

  // Row `row` (from 0) in UTF-8 from column `col`, trailing blanks removed.
  std::string row(int row, int col = 0) const;
  // Every row, each ending in "\n".
  std::string text() const;
  // The row and column (from 0) where `what` first shows, or -1.
  int find_row(const std::string& what) const;
  int find_col(const std::string& what) const;
  // A cell's background, 0xRRGGBB.
  uint32_t background(int row, int col) const;

  int cols() const { return cols_; }
  int rows() const { return rows_; }

 private:
  int cols_;
  int rows_;
  VTerm* vt_;
  VTermScreen* screen_;
};

}  // namespace testing_support
