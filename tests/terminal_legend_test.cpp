// The legend in the terminal's spare columns: each key on the row of its
// runner's middle, right of the picture after a column's gap, places in
// yellow; nothing again until something changes; nothing without room.
#include <gtest/gtest.h>

#include <string>

#include "frontend/terminal/half_block.h"
#include "frontend/terminal/terminal_legend.h"

namespace frontend::terminal {
namespace {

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
  EXPECT_NE(bytes.find("\x1b[4;92H\x1b[0;1;97ma"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[10;92H\x1b[0;1;97mF11\x1b[0;1;93m 1st"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[17;92H\x1b[0;1;97m\xC3\xA9"), std::string::npos) << "é back in UTF-8";
  EXPECT_NE(bytes.find("\x1b[24;92H\x1b[0;1;97mUp\x1b[0;1;93m 2nd"), std::string::npos);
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
