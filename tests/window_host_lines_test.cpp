// The host's messages at the foot of the window's legend strip: wrapped to
// its width, newest at the bottom, in the lower half only, in a colour of
// their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/picture/screen_picture.h"
#include "frontend/window/host_lines.h"

namespace {

using frontend::Pixel;
using frontend::Size;

constexpr int kRowHeight = 16;
const Pixel kBlack = frontend::text_colour(0);
const Pixel kLightRed = frontend::text_colour(12);

// The text rows (16 pixels each) holding any pixel of the lines' colour.
std::vector<int> rows_with_text(const std::vector<Pixel>& pixels, Size size) {
  std::vector<int> rows;
  for (int row = 0; row < size.h / kRowHeight; ++row) {
    bool found = false;
    for (int y = row * kRowHeight; y < (row + 1) * kRowHeight && !found; ++y) {
      for (int x = 0; x < size.w && !found; ++x) found = pixels[static_cast<std::size_t>(y) * size.w + x] == kLightRed;
    }
    if (found) rows.push_back(row);
  }
  return rows;
}

struct LinesCase {
  const char* name;
  std::vector<std::string> lines;
  Size size;
  std::vector<int> rows;  // the text rows written, top first
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

struct HostLinesDrawing : ::testing::TestWithParam<LinesCase> {};

TEST_P(HostLinesDrawing, StandAtTheFootOfTheStrip) {
  const LinesCase& c = GetParam();
  std::vector<Pixel> pixels(static_cast<std::size_t>(c.size.w) * c.size.h, kBlack);
  frontend::draw_host_lines(c.lines, c.size, pixels.data());
  EXPECT_EQ(rows_with_text(pixels, c.size), c.rows);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HostLinesDrawing, ::testing::Values(
    LinesCase{"None", {}, {160, 160}, {}},
    LinesCase{"OneShortLine", {"disk full"}, {160, 160}, {9}},
    // 20 columns: 38 characters take two rows, broken at a space.
    LinesCase{"WrappedToTheWidth", {"cannot write races.csv"}, {160, 160}, {8, 9}},
    LinesCase{"TwoMessages", {"one", "two"}, {160, 160}, {8, 9}},
    // Ten rows high: five for the lines, the oldest give way.
    LinesCase{"OnlyTheLowerHalf", {"1", "2", "3", "4", "5", "6", "7"}, {160, 160}, {5, 6, 7, 8, 9}},
    LinesCase{"TooNarrowForOneCharacter", {"x"}, {7, 160}, {}},
    LinesCase{"TooLowForOneRow", {"x"}, {160, 31}, {}}),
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
