// The race drawn in a terminal with half-block characters: the 4:3 layout in
// the terminal's cells, the colours, and only changed cells written again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/terminal/half_block.h"

namespace frontend::terminal {
namespace {

const std::string kBlock = "\xE2\x96\x80";

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

struct LayoutCase {
  int cols;
  int rows;
  CellLayout expected;
};

TEST(HalfBlockLayout, LargestFourToThreePictureCentred) {
  const LayoutCase cases[] = {
      // 80 x 24: 48 pixel rows limit it; 64 columns wide.
      {80, 24, {8, 0, 64, 24, 48}},
      // 200 x 50: 100 pixel rows, 133 columns.
      {200, 50, {33, 0, 133, 50, 100}},
      // A tall terminal: the width limits it; 60 pixel rows in 30 cells.
      {80, 100, {0, 35, 80, 30, 60}},
      // An odd number of pixel rows: the last cell holds one.
      {6, 100, {0, 48, 6, 3, 5}},
      {0, 24, {}},
      {80, 0, {}},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(half_block_layout(c.cols, c.rows), c.expected) << c.cols << "x" << c.rows;
  }
}

TEST(HalfBlockCanvas, FirstFrameClearsAndDrawsEveryCell) {
  std::vector<Pixel> picture(320 * 200, 0x102030);
  HalfBlockCanvas canvas;
  const std::string first = canvas.draw(picture.data(), 320, 200, 80, 24);
  EXPECT_EQ(count(first, "\x1b[2J"), 1u);
  EXPECT_EQ(count(first, kBlock), 64u * 24u);
  // One colour: set once, then the cells follow one another.
  EXPECT_EQ(count(first, "\x1b[38;2;16;32;48m"), 1u);
  EXPECT_EQ(count(first, "\x1b[48;2;16;32;48m"), 1u);
  EXPECT_EQ(first.substr(first.size() - 4), "\x1b[0m");
}

TEST(HalfBlockCanvas, OnlyChangedCellsAreWrittenAgain) {
  std::vector<Pixel> picture(320 * 200, 0);
  HalfBlockCanvas canvas;
  canvas.draw(picture.data(), 320, 200, 80, 24);
  EXPECT_EQ(canvas.draw(picture.data(), 320, 200, 80, 24), "") << "nothing changed";

  // Paint the source pixels behind one cell's top half: terminal column 8 +
  // 10, row 5; the cell's top pixel is picture row 10 of 48.
  const int px = 10 * 320 / 64;
  const int py = 10 * 200 / 48;
  picture[static_cast<std::size_t>(py) * 320 + px] = 0xFF0000;
  const std::string update = canvas.draw(picture.data(), 320, 200, 80, 24);
  EXPECT_EQ(count(update, kBlock), 1u);
  EXPECT_NE(update.find("\x1b[6;19H"), std::string::npos) << "moves to row 6, column 19 (from 1)";
  EXPECT_NE(update.find("\x1b[38;2;255;0;0m"), std::string::npos);
  EXPECT_NE(update.find("\x1b[48;2;0;0;0m"), std::string::npos);
  EXPECT_EQ(update.find("\x1b[2J"), std::string::npos);
}

TEST(HalfBlockCanvas, TopAndBottomPixelsAreForegroundAndBackground) {
  // Two rows of pixels: red above blue; in a terminal of 4 x 1 cells the
  // picture is 2 pixel rows (one cell) high.
  std::vector<Pixel> picture = {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF};
  HalfBlockCanvas canvas;
  const std::string out = canvas.draw(picture.data(), 2, 2, 2, 1);
  EXPECT_NE(out.find("\x1b[38;2;255;0;0m\x1b[48;2;0;0;255m" + kBlock), std::string::npos) << out;
}

TEST(HalfBlockCanvas, ResizeOrInvalidateRedrawsAll) {
  std::vector<Pixel> picture(320 * 200, 0x00FF00);
  HalfBlockCanvas canvas;
  canvas.draw(picture.data(), 320, 200, 80, 24);
  const std::string resized = canvas.draw(picture.data(), 320, 200, 100, 30);
  EXPECT_EQ(count(resized, "\x1b[2J"), 1u);
  EXPECT_EQ(count(resized, kBlock), 80u * 30u);
  canvas.invalidate();
  EXPECT_EQ(count(canvas.draw(picture.data(), 320, 200, 100, 30), kBlock), 80u * 30u);
}

struct ColourCase {
  const char* name;
  Pixel pixel;
  int index;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

struct Xterm256 : ::testing::TestWithParam<ColourCase> {};

TEST_P(Xterm256, IsTheNearestColour) { EXPECT_EQ(xterm_256_colour(GetParam().pixel), GetParam().index); }

INSTANTIATE_TEST_SUITE_P(Colours, Xterm256,
                         ::testing::Values(ColourCase{"Black", 0x000000, 16}, ColourCase{"White", 0xFFFFFF, 231},
                                           ColourCase{"Red", 0xFF0000, 196}, ColourCase{"CubeColour", 0x5F87AF, 67},
                                           ColourCase{"NearlyCube", 0x6088B0, 67},
                                           ColourCase{"MidGrey", 0x808080, 244}, ColourCase{"DarkGrey", 0x121212, 233},
                                           ColourCase{"Orange", 0xE78A08, 172}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HalfBlockCanvas, In256ColoursWritesPaletteIndexes) {
  HalfBlockCanvas canvas(Colours::Palette256);
  const Pixel pixels[4] = {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF};
  const std::string out = canvas.draw(pixels, 2, 2, 2, 1);
  EXPECT_NE(out.find("\x1b[38;5;196m\x1b[48;5;21m"), std::string::npos) << out;
  EXPECT_EQ(out.find(";2;"), std::string::npos);
}

TEST(TerminalColours, TrueColourOnlyWhereColortermSaysSo) {
  EXPECT_EQ(colours_of_terminal("truecolor"), Colours::TrueColour);
  EXPECT_EQ(colours_of_terminal("24bit"), Colours::TrueColour);
  EXPECT_EQ(colours_of_terminal(nullptr), Colours::Palette256);
  EXPECT_EQ(colours_of_terminal(""), Colours::Palette256);
  EXPECT_EQ(colours_of_terminal("yes"), Colours::Palette256);
}

}  // namespace
}  // namespace frontend::terminal
