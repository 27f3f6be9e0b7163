// The host's messages at the foot of the window's legend strip: in the
// party's font (any script), wrapped to its width, newest at the bottom, in
// the lower half only, in a colour of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/window/canvas.h"
#include "frontend/window/host_lines.h"
#include "frontend/window/party_text.h"

namespace {

using frontend::Canvas;
using frontend::Pixel;
using frontend::Size;

constexpr int kPx = 16;
constexpr Pixel kLightRed = 0xFFFF5555;

// The text rows (a line's height each, from the top) holding any pixel of
// the lines' colour.
std::vector<int> rows_with_text(const Canvas& canvas) {
  const int line = frontend::line_height(kPx);
  std::vector<int> rows;
  for (int row = 0; row < canvas.size().h / line; ++row) {
    bool found = false;
    for (int y = row * line; y < (row + 1) * line && !found; ++y) {
      for (int x = 0; x < canvas.size().w && !found; ++x) found = canvas.at(x, y) == kLightRed;
    }
    if (found) rows.push_back(row);
  }
  return rows;
}

struct LinesCase {
  const char* name;
  std::vector<std::string> lines;
  int width;
  int rows_high;          // the canvas's height in lines (0: one pixel short of two)
  std::vector<int> rows;  // the text rows written, top first
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

struct HostLinesDrawing : ::testing::TestWithParam<LinesCase> {};

TEST_P(HostLinesDrawing, StandAtTheFootOfTheStrip) {
  const LinesCase& c = GetParam();
  const int line = frontend::line_height(kPx);
  Canvas canvas(Size{c.width, c.rows_high > 0 ? c.rows_high * line : 2 * line - 1});
  canvas.fill({0, 0, canvas.size().w, canvas.size().h}, 0xFF000000);
  frontend::draw_host_lines(c.lines, canvas, kPx);
  EXPECT_EQ(rows_with_text(canvas), c.rows);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HostLinesDrawing, ::testing::Values(
    LinesCase{"None", {}, 160, 10, {}},
    LinesCase{"OneShortLine", {"disk full"}, 160, 10, {9}},
    // Too wide for 160 pixels: two rows, broken at a space.
    LinesCase{"WrappedToTheWidth", {"cannot write races.csv"}, 160, 10, {8, 9}},
    LinesCase{"TwoMessages", {"one", "two"}, 160, 10, {8, 9}},
    // Any script: a name in Cyrillic is drawn, not dropped.
    LinesCase{"Cyrillic", {"\u0416\u0430\u043d\u043d\u0430"}, 160, 10, {9}},
    // Ten rows high: five for the lines, the oldest give way.
    LinesCase{"OnlyTheLowerHalf", {"1", "2", "3", "4", "5", "6", "7"}, 160, 10, {5, 6, 7, 8, 9}},
    LinesCase{"TooNarrowForOneCharacter", {"x"}, 4, 10, {}},
    LinesCase{"TooLowForOneRow", {"x"}, 160, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(HostLines, KeepTheLastLinesAndCountEveryOne) {
  frontend::HostLines lines;
  EXPECT_EQ(lines.version(), 0u);
  for (int i = 0; i < 20; ++i) lines.add("line " + std::to_string(i));
  EXPECT_EQ(lines.version(), 20u);
  const std::vector<std::string> kept = lines.lines();
  ASSERT_EQ(kept.size(), 8u);
  EXPECT_EQ(kept.front(), "line 12");
  EXPECT_EQ(kept.back(), "line 19");
}

}  // namespace
