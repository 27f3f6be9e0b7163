// The VGA's 80 x 25 text screen (mode 3): character and attribute cells at
// segment B800h, a cursor, and the BIOS teletype output that DOS's console
// writes through.
//
// Teletype rules (as DOS's console output): BEL is ignored, BS moves the
// cursor left within the line, TAB moves to the next multiple of 8, LF
// starts a new line (DOS text output turns "\n" into CR LF), CR returns to
// column 0; writing past the last row scrolls the screen up one row.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace pc {

class TextScreen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;
  static constexpr uint8_t kDefaultAttr = 0x07;  // light grey on black

  struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = kDefaultAttr;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  using Cells = std::array<Cell, kCols * kRows>;

  struct Snapshot {
    Cells cells;
    int cursor_row;
    int cursor_col;
  };

  TextScreen();

  void clear();                 // blanks, cursor home
  void teletype(uint8_t byte);  // one byte of console output

  Snapshot snapshot() const;
  Cell cell(int row, int col) const;
  int cursor_row() const;
  int cursor_col() const;
  // The text of one row, trailing blanks removed (for tests and logs).
  std::string row_text(int row) const;

  // Goes up on every change; a frontend redraws when it differs.
  uint64_t version() const { return version_.load(std::memory_order_acquire); }

 private:
  void newline_locked();
  void scroll_locked();

  mutable std::mutex mutex_;
  Cells cells_;
  int row_ = 0;
  int col_ = 0;
  std::atomic<uint64_t> version_{0};
};

}  // namespace pc
