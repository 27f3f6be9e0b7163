// The results around the game's text screen: the photo finish and the
// standings beside it when the terminal has the columns, else below it when
// it has the rows, else left out (cut where part of one fits); the game's
// screen always whole at the top left and the prompt on the last line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/terminal/results_screen.h"

namespace frontend::terminal {
namespace {

std::vector<std::string> block(const std::string& heading, int lines, int width) {
  std::vector<std::string> b{heading};
  for (int i = 1; i < lines; ++i) b.push_back(std::string(static_cast<std::size_t>(width), 'x'));
  return b;
}

struct PlaceCase {
  const char* name;
  int cols;
  int rows;
  int players;
  // Where each block lands (-1: left out) and how many of its lines.
  int photo_row, photo_col, photo_lines;
  int standings_row, standings_col, standings_lines;
};

class PlaceResults : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceResults, BesideElseBelowElseCut) {
  const PlaceCase& c = GetParam();
  const auto photo = block("Photo finish", c.players + 1, 45);
  const auto standings = block("Standings", c.players + 1, 40);
  const std::vector<PlacedBlock> placed = place_results({photo, standings}, c.cols, c.rows);
  const auto find = [&](const std::string& heading) -> const PlacedBlock* {
    for (const PlacedBlock& b : placed) {
      if (!b.lines.empty() && b.lines[0] == heading) return &b;
    }
    return nullptr;
  };
  const auto check = [&](const std::string& heading, int row, int col, int lines) {
    const PlacedBlock* b = find(heading);
    if (row < 0) {
      EXPECT_EQ(b, nullptr) << heading;
      return;
    }
    ASSERT_NE(b, nullptr) << heading;
    EXPECT_EQ(b->row, row) << heading;
    EXPECT_EQ(b->col, col) << heading;
    EXPECT_EQ(static_cast<int>(b->lines.size()), lines) << heading;
    EXPECT_LT(b->row + static_cast<int>(b->lines.size()), c.rows) << "above the prompt's line";
    if (b->col < 82) {
      EXPECT_GE(b->row, 26) << "never over the game's screen";
    }
  };
  check("Photo finish", c.photo_row, c.photo_col, c.photo_lines);
  check("Standings", c.standings_row, c.standings_col, c.standings_lines);
}

INSTANTIATE_TEST_SUITE_P(Terminals, PlaceResults,
                         testing::Values(
                             // Two players: both beside the game's screen, one under the other.
                             PlaceCase{"Wide2", 132, 40, 2, 0, 82, 3, 4, 82, 3},
                             // Twenty: the photo finish beside, the standings under it, cut.
                             PlaceCase{"Wide20", 132, 40, 20, 0, 82, 21, 22, 82, 17},
                             // Very wide: the standings in a column of their own.
                             PlaceCase{"VeryWide20", 180, 40, 20, 0, 82, 21, 0, 129, 21},
                             // Tall and narrow: below the game's screen, side by side when they fit.
                             PlaceCase{"Tall2", 80, 40, 2, 26, 0, 3, 30, 0, 3},
                             PlaceCase{"TallWide2", 100, 32, 2, 26, 0, 3, 26, 47, 3},
                             // The game's screen alone: no room for either.
                             PlaceCase{"Small", 80, 25, 20, -1, 0, 0, -1, 0, 0},
                             PlaceCase{"Short", 80, 24, 2, -1, 0, 0, -1, 0, 0}),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

pc::TextScreen::Snapshot table_screen() {
  pc::TextScreen screen;
  for (const char* line : {"R\x82sultat:\n", "\n", "No 1/2   time:1\n", "No 2/2   time:1\n"}) {
    for (const char* c = line; *c != '\0'; ++c) screen.teletype(static_cast<uint8_t>(*c));
  }
  return screen.snapshot();
}

TEST(TextPhase, GameScreenTopLeftPanelBesideAndPromptLast) {
  PartyView view;
  view.photo_finish = {"Photo finish, race 1, 3 hits:", "  1. Ana (a)  0.300 s"};
  view.standings = {"Standings after 1 race:", "  1. Ana (a)  10 points"};
  view.prompt = "Enter: race again    Esc: quit";
  CellGrid grid(132, 40);
  draw_text_phase(grid, table_screen(), view);
  EXPECT_EQ(grid.row_text(0).substr(0, 10), "R\xC3\xA9sultat:");
  EXPECT_EQ(grid.row_text(2).substr(0, 15), "No 1/2   time:1");
  EXPECT_EQ(grid.row_text(0).substr(82 + 1), "Photo finish, race 1, 3 hits:") << grid.row_text(0);
  EXPECT_EQ(grid.at(0, 82).glyph, "P");
  EXPECT_EQ(grid.at(3, 82).glyph, "S");
  EXPECT_EQ(grid.row_text(39), "Enter: race again    Esc: quit");
  // The game's screen in the PC's colours: light grey on black.
  EXPECT_EQ(grid.at(2, 0).style.fg, 0xAAAAAAu);
}

TEST(TextPhase, ShortTerminalShowsTheGameScreenAndThePromptOnly) {
  PartyView view;
  view.photo_finish = {"Photo finish, race 1, 3 hits:"};
  view.prompt = "Enter: race again    Esc: quit";
  CellGrid grid(80, 24);
  draw_text_phase(grid, table_screen(), view);
  EXPECT_EQ(grid.row_text(3).substr(0, 6), "No 2/2");
  EXPECT_EQ(grid.row_text(23), "Enter: race again    Esc: quit");
  for (int row = 0; row < 24; ++row) EXPECT_EQ(grid.row_text(row).find("Photo"), std::string::npos);
  EXPECT_EQ(text_rows_shown(24, true), 23);
  EXPECT_EQ(text_rows_shown(40, true), 25);
  EXPECT_EQ(text_rows_shown(25, false), 25);
}

}  // namespace
}  // namespace frontend::terminal
