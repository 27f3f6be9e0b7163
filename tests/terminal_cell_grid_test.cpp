// The grid the terminal's own screens are composed in: guests' text made
// safe to print (controls and escape sequences dropped) and measured in
// columns (wide characters two, combining marks none), and written as the
// cells that changed.
#include <gtest/gtest.h>

#include <string>

#include "frontend/terminal/cell_grid.h"

namespace frontend::terminal {
namespace {

// One input with its expected printable form and column width; name becomes the test's name
// through the lambda at the instantiation.
struct PrintableCase {
  const char* name;
  std::string in;
  std::string out;
  int width;
};

class Printable : public testing::TestWithParam<PrintableCase> {};

TEST_P(Printable, DropsWhatMustNotBePrintedAndCountsColumns) {
  EXPECT_EQ(printable(GetParam().in), GetParam().out);
  EXPECT_EQ(text_width(GetParam().in), GetParam().width);
}

// Csi and Osc drop whole escape sequences; C1 drops only the two-byte introducer, so its "2J"
// stays as text and counts 5 columns. Malformed drops the invalid bytes; Combining adds no column.
INSTANTIATE_TEST_SUITE_P(
    Texts, Printable,
    testing::Values(PrintableCase{"Plain", "Ana", "Ana", 3},
                    PrintableCase{"Greek", "\xCE\x96\xCF\x89\xCE\xAE", "\xCE\x96\xCF\x89\xCE\xAE", 3},
                    PrintableCase{"Wide", "\xE5\xB1\xB1\xE7\x94\xB0", "\xE5\xB1\xB1\xE7\x94\xB0", 4},
                    PrintableCase{"Combining", "e\xCC\x81", "e\xCC\x81", 1},
                    PrintableCase{"Csi", "A\x1b[2Jna\x1b[31m", "Ana", 3},
                    PrintableCase{"Osc", "A\x1b]0;title\x07na", "Ana", 3},
                    PrintableCase{"Controls",
                                  "A\r\n\tn\x7f"
                                  "a\x08",
                                  "Ana", 3},
                    PrintableCase{"C1",
                                  "A\xC2\x9B"
                                  "2Jna",
                                  "A2Jna", 5},
                    PrintableCase{"Bidi", "A\xE2\x80\xAEna", "Ana", 3},
                    PrintableCase{"Malformed", "A\xFF\xC3na", "Ana", 3}),
    [](const testing::TestParamInfo<PrintableCase>& info) { return info.param.name; });

TEST(CellGrid, PutsWideCharactersInTwoCellsAndCutsAtTheLimit) {
  CellGrid grid(10, 2);
  // put takes row, column, text, style and a column limit, and returns the columns used: 4 for the
  // wide pair, 1 for "a", so 5; "b" would pass the limit.
  EXPECT_EQ(grid.put(0, 0,
                     "\xE5\xB1\xB1\xE7\x94\xB0"
                     "ab",
                     {}, 5),
            5);
  EXPECT_EQ(grid.row_text(0),
            "\xE5\xB1\xB1\xE7\x94\xB0"
            "a");
  EXPECT_EQ(grid.at(0, 1).glyph, "") << "the right half of a wide character";
  // A wide character that would be cut is left out.
  EXPECT_EQ(grid.put(1, 0, "a\xE5\xB1\xB1", {}, 2), 1);
  EXPECT_EQ(grid.row_text(1), "a");
  // Starting at column 9 of 10, only "x" fits.
  EXPECT_EQ(grid.put(1, 9, "xyz", {}), 1) << "cut at the grid's edge";
}

TEST(GridPainter, WritesEverythingFirstThenOnlyChanges) {
  CellGrid grid(4, 2, CellStyle{0xFFFFFF, 0x000000, false});
  // The hole covers row 1's four columns, so only row 0 is written.
  grid.hole(1, 0, 1, 4);
  GridPainter painter(Colours::Palette256);
  const std::string first = painter.draw(grid);
  // Indexes 231 and 16 are the palette's white and black.
  EXPECT_EQ(first, "\x1b[1;1H\x1b[0;38;5;231;48;5;16m    \x1b[0m") << "the hole's row left to the picture";
  EXPECT_EQ(painter.draw(grid), "");
  grid.put(0, 2, "\xE5\xB1\xB1", CellStyle{0xFFFF55, 0x000000, true});
  // Only the changed cell is written, at 1-based row 1 column 3, with the bold "1" in its style.
  EXPECT_EQ(painter.draw(grid), "\x1b[1;3H\x1b[0;1;38;5;227;48;5;16m\xE5\xB1\xB1\x1b[0m");
  painter.invalidate();
  // After invalidate, the next draw writes from the first cell again.
  EXPECT_NE(painter.draw(grid).find("\x1b[1;1H"), std::string::npos) << "all again";
}

}  // namespace
}  // namespace frontend::terminal
