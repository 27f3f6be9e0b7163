/*
 * Draws text as five rows of full-block characters. Each character's shape is looked up in a small
 * table. Each of its three bits per row becomes two cells, either blocks or spaces, and one space
 * column separates characters.
 */
#include "frontend/terminal/big_text.h"

namespace frontend::terminal {

namespace {

constexpr int kShapeWidth = 3;
constexpr int kCellsPerBlock = 2;

// Each shape: five rows of three bits, the leftmost the highest.
struct Shape {
  char ch;
  unsigned char rows[kBigRows];
};

constexpr Shape kShapes[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'G', {7, 4, 5, 5, 7}}, {'O', {7, 5, 5, 5, 7}},
    {'!', {2, 2, 2, 0, 2}},
};

const Shape* shape_of(char ch) {
  for (const Shape& shape : kShapes) {
    if (shape.ch == ch) return &shape;
  }
  // A character without a shape still takes its full width, drawn as spaces.
  return nullptr;
}

}  // namespace

std::vector<std::string> big_text(std::string_view text) {
  std::vector<std::string> lines(kBigRows);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Shape* shape = shape_of(text[i]);
    for (int row = 0; row < kBigRows; ++row) {
      if (i > 0) lines[row] += ' ';
      for (int bit = kShapeWidth - 1; bit >= 0; --bit) {
        const bool set = shape != nullptr && ((shape->rows[row] >> bit) & 1) != 0;
        for (int k = 0; k < kCellsPerBlock; ++k) lines[row] += set ? "\xE2\x96\x88" : " ";
      }
    }
  }
  return lines;
}

int big_text_width(std::string_view text) {
  const int n = static_cast<int>(text.size());
  // This matches what big_text builds: for "GO", 2 × 3 × 2 + 1 = 13 columns, counted in cells and
  // not in the three UTF-8 bytes each block takes.
  return n == 0 ? 0 : n * kShapeWidth * kCellsPerBlock + (n - 1);
}

}  // namespace frontend::terminal
