// The legend beside the race: each lane's key level with its runner, the
// places of those who finished, labels that never overlap. Expected rows
// come from the game's lane rule (player i's runner drawn from picture row
// (height - overlap) x i, 44 rows tall; overlap 0 up to 4 players, 24 up to
// 8, 38 above) scaled to the strip, not from the layout code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/picture/font_8x16.h"
#include "frontend/picture/legend.h"

namespace frontend {
namespace {

std::vector<LegendLane> lanes_of(int players) {
  std::vector<LegendLane> lanes;
  for (int i = 0; i < players; ++i) lanes.push_back({std::string(1, static_cast<char>('a' + i)), 0});
  return lanes;
}

struct LayoutCase {
  const char* name;
  int players;
  int overlap;
  int width;
  int height;
  LegendCell cell;
  int columns;
  // (player, x, y) of some labels.
  std::vector<std::array<int, 3>> expected;
};

// clang-format off
const LayoutCase kLayouts[] = {
    // A 600-row window strip, three strip rows a picture row: runner i's
    // middle at (44 i + 22) x 3, the 16-row label centred on it.
    {"FourPlayersInTheWindow", 4, 0, 180, 600, {8, 16}, 1,
     {{0, 4, 58}, {1, 4, 190}, {2, 4, 322}, {3, 4, 454}}},
    {"EightPlayersInTheWindow", 8, 24, 180, 600, {8, 16}, 1,
     {{0, 4, 58}, {1, 4, 118}, {7, 4, 478}}},
    // 20 players: lanes 6 picture rows (18 strip rows) apart, middles at
    // (6 i + 22) x 3.
    {"TwentyPlayersInTheWindow", 20, 38, 180, 600, {8, 16}, 1,
     {{0, 4, 58}, {1, 4, 76}, {10, 4, 238}, {19, 4, 400}}},
    // 1080 rows: the font twice as large (32 rows) and lanes 32.4 rows
    // apart, still one column.
    {"TwentyPlayersFullScreen", 20, 38, 324, 1080, {16, 32}, 1,
     {{0, 8, 103}, {19, 8, 718}}},
    // 240 rows: lanes 7.2 rows apart, closer than a 16-row line: three
    // columns, labels in turn.
    {"TwentyPlayersInASmallWindow", 20, 38, 72, 240, {8, 16}, 3,
     {{0, 4, 18}, {1, 28, 26}, {2, 52, 33}, {3, 4, 40}, {19, 28, 155}}},
    // The terminal, one cell a character: 50 rows for the picture, lanes
    // 11 rows apart with 4 players, 1.5 with 20 (two columns).
    {"FourPlayersInTheTerminal", 4, 0, 20, 50, {1, 1}, 1,
     {{0, 0, 5}, {1, 0, 16}, {2, 0, 27}, {3, 0, 38}}},
    {"TwentyPlayersInTheTerminal", 20, 38, 20, 50, {1, 1}, 1,
     {{0, 0, 5}, {1, 0, 7}, {19, 0, 34}}},
    {"TwentyPlayersInAShortTerminal", 20, 38, 20, 24, {1, 1}, 2,
     {{0, 0, 2}, {1, 10, 3}, {2, 0, 4}, {19, 10, 16}}},
};
// clang-format on

class LegendLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LegendLayoutTable, PutsEachKeyLevelWithItsRunner) {
  const LayoutCase& c = GetParam();
  const LegendLayout layout = layout_legend(lanes_of(c.players), {44, c.overlap}, c.width, c.height, c.cell);
  ASSERT_EQ(layout.labels.size(), static_cast<std::size_t>(c.players));
  EXPECT_EQ(layout.columns, c.columns);
  for (const auto& [player, x, y] : c.expected) {
    const LegendLabel& label = layout.labels[static_cast<std::size_t>(player)];
    EXPECT_EQ(label.x, x) << "player " << player;
    EXPECT_EQ(label.y, y) << "player " << player;
    EXPECT_EQ(label.text, std::string(1, static_cast<char>('a' + player)));
  }
  // Labels of one column never overlap, and all lie inside the strip.
  for (std::size_t i = 0; i < layout.labels.size(); ++i) {
    const LegendLabel& a = layout.labels[i];
    EXPECT_GE(a.y, 0);
    EXPECT_LE(a.y + c.cell.height, c.height);
    for (std::size_t j = i + 1; j < layout.labels.size(); ++j) {
      const LegendLabel& b = layout.labels[j];
      if (a.x == b.x) {
        EXPECT_GE(b.y - a.y, c.cell.height) << "players " << i << " and " << j;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LegendLayoutTable, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(Legend, LaneTopsFollowTheGame) {
  EXPECT_EQ(lane_top(0, {44, 0}), 0);
  EXPECT_EQ(lane_top(3, {44, 0}), 132);
  EXPECT_EQ(lane_top(7, {44, 24}), 140);
  EXPECT_EQ(lane_top(19, {44, 38}), 114);
}

TEST(Legend, PlacesInWords) {
  const std::pair<int, const char*> table[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                               {10, "10th"}, {11, "11th"}, {12, "12th"}, {13, "13th"},
                                               {20, "20th"}, {21, "21st"}, {22, "22nd"}, {103, "103rd"}};
  for (const auto& [place, text] : table) EXPECT_EQ(place_text(place), text);
}

TEST(Legend, ShowsThePlaceAfterTheKeyAndCutsWhatDoesNotFit) {
  const std::vector<LegendLane> lanes = {{"F11", 2}, {"\xC3\xA9", 0}, {"Ctrl+Backspace", 1}};
  const LegendLayout wide = layout_legend(lanes, {44, 0}, 200, 200, {8, 16});
  EXPECT_EQ(wide.labels[0].text, "F11 2nd");
  EXPECT_EQ(wide.labels[0].key_length, 3);
  EXPECT_EQ(wide.labels[1].text, "\x82") << "é in code page 437";
  EXPECT_EQ(wide.labels[2].text, "Ctrl+Backspace 1st");
  const LegendLayout narrow = layout_legend(lanes, {44, 0}, 8 * 6 + 4, 200, {8, 16});
  EXPECT_EQ(narrow.labels[0].text, "F11 2n");
  EXPECT_EQ(narrow.labels[2].text, "Ctrl+B");
  EXPECT_EQ(narrow.labels[2].key_length, 6);
}

TEST(Legend, NothingToShowWithoutPlayers) {
  EXPECT_TRUE(layout_legend({}, {44, 0}, 180, 600, {8, 16}).labels.empty());
}

TEST(Legend, DrawsTheFontEnlargedKeysWhitePlacesYellow) {
  // A full block (DBh) key and a place: the block fills its cell.
  const std::vector<LegendLane> lanes = {{"\xE2\x96\x88", 1}};
  const int scale = 2;
  const LegendLayout layout = layout_legend(lanes, {44, 0}, 200, 100, {8 * scale, 16 * scale});
  std::vector<Pixel> pixels(200 * 100, 0x123456);
  render_legend(layout, 200, 100, pixels.data());
  const LegendLabel& label = layout.labels[0];
  auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 200 + x]; };
  int white = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) white += at(x, y) == text_colour(15) ? 1 : 0;
  }
  EXPECT_EQ(white, 16 * 32) << "only the block's cell is white";
  int block_rows = 0;
  for (int r = 0; r < 16; ++r) block_rows += kFont8x16[0xDB * 16 + r] == 0xFF ? 1 : 0;
  EXPECT_EQ(block_rows, 16) << "the font's full block";
  EXPECT_EQ(at(label.x, label.y), text_colour(15));
  EXPECT_EQ(at(label.x + 15, label.y + 31), text_colour(15));
  EXPECT_EQ(at(label.x + 16, label.y + 31), text_colour(0)) << "the space after the key";
  bool yellow = false;
  for (int x = label.x + 32; x < label.x + 32 + 3 * 16; ++x) {
    for (int y = label.y; y < label.y + 32; ++y) yellow = yellow || at(x, y) == text_colour(14);
  }
  EXPECT_TRUE(yellow) << "the place in yellow";
  EXPECT_EQ(at(0, 0), text_colour(0)) << "the strip is black";
}

TEST(Legend, GlyphScaleGrowsWithTheStrip) {
  EXPECT_EQ(legend_glyph_scale(240), 1);
  EXPECT_EQ(legend_glyph_scale(600), 1);
  EXPECT_EQ(legend_glyph_scale(960), 2);
  EXPECT_EQ(legend_glyph_scale(1080), 2);
  EXPECT_EQ(legend_glyph_scale(2160), 4);
}

}  // namespace
}  // namespace frontend
