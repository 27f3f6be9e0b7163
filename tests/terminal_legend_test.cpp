// The legend in the terminal's spare columns: each key on the row of its
// runner's middle, right of the picture after a column's gap, places in
// yellow; nothing again until something changes; nothing without room.
#include <gtest/gtest.h>

#include <string>

#include "frontend/terminal/half_block.h"
#include "frontend/terminal/terminal_legend.h"

namespace frontend::terminal {
namespace {

// White keys and yellow places on black, all from the 256-colour cube: the
// strip reads on a light terminal as on a dark one.
#define KEY "\x1b[0;1;38;5;231;48;5;16m"
#define PLACE "\x1b[0;1;38;5;226;48;5;16m"

TEST(TerminalLegend, PutsTheKeysBesideTheirRunners) {
  // 100 x 30: the picture is 80 x 30 cells from column 10, so the legend has
  // the 9 columns from column 91 (1-based 92). Four runners 44 rows apart,
  // middles at picture rows 22, 66, 110, 154: terminal rows 3, 9, 16, 23
  // from 0 (3.3, 9.9, 16.5, 23.1 less half a row, rounded), 4, 10, 17, 24
  // as the terminal counts.
  const CellLayout picture = half_block_layout(100, 30);
  ASSERT_EQ(picture, (CellLayout{10, 0, 80, 30, 60}));
  const std::vector<LegendLane> lanes = {{"a", 0}, {"F11", 1}, {"\xC3\xA9", 0}, {"Up", 2}};
  TerminalLegend legend;
  const std::string bytes = legend.draw(lanes, {44, 0}, picture, 100);
  EXPECT_NE(bytes.find("\x1b[4;92H" KEY "a"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[10;92H" KEY "F11" PLACE " 1st"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[17;92H" KEY "\xC3\xA9"), std::string::npos) << "é back in UTF-8";
  EXPECT_NE(bytes.find("\x1b[24;92H" KEY "Up" PLACE " 2nd"), std::string::npos);
  // The strip is blanked black, and the terminal's own colours come back
  // only once it is drawn.
  EXPECT_EQ(bytes.rfind("\x1b[0;48;5;16m\x1b[1;92H", 0), 0u);
  EXPECT_EQ(bytes.find("\x1b[0m"), bytes.size() - 4);
  EXPECT_EQ(legend.draw(lanes, {44, 0}, picture, 100), "") << "nothing changed";
  legend.invalidate();
  EXPECT_EQ(legend.draw(lanes, {44, 0}, picture, 100), bytes) << "all again after a clear";
}

TEST(TerminalLegend, NeedsSpareColumns) {
  // 4:3 exactly: the picture takes every column.
  TerminalLegend legend;
  EXPECT_EQ(legend.draw({{"a", 0}}, {44, 0}, half_block_layout(80, 30), 80), "");
}

}  // namespace
}  // namespace frontend::terminal
