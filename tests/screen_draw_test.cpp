/*
 * Checks the mode 13h drawing routines against the bound machine's 64 KiB VGA window: each test
 * fills the window, calls one routine and compares the exact set of offsets that changed. The 320
 * x 200 picture takes the first 64000 bytes, and the 1536 bytes after it are checked too, so
 * writes past the picture or wrapping of 16-bit offsets show up. Putpixel and Put16pixel address
 * with y * 320 + x modulo 65536. Putpixel2, the Getpixel2 readers and Bar use a second form that
 * agrees with it only on rows 0 to 255.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "pc/machine.h"
#include "game/screen/algraphi.h"
#include "support/bound_machine.h"

namespace {

// These are all 65536 bytes a 16-bit offset can reach.
constexpr int kWindow = 0x10000;

class ScreenDraw : public ::testing::Test {
 protected:

  uint8_t* vram() { return machine.vga.window(); }
  void fill(uint8_t value) { std::fill(vram(), vram() + kWindow, value); }

  // Offsets that differ from `background`, in increasing order.
  std::vector<int> changed(uint8_t background = 0) {
    // Scans the whole window, picture and tail, so a stray write anywhere is reported.
    std::vector<int> out;
    for (int i = 0; i < kWindow; ++i) {
      if (vram()[i] != background) out.push_back(i);
    }
    return out;
  }

  testing_support::BoundMachine pc;
  pc::Machine& machine = pc.machine;
};

struct Point {
  int x;
  int y;
};

std::vector<int> offsets_of(std::vector<Point> points) {
  std::vector<int> out;
  for (const auto& p : points) out.push_back(p.y * 320 + p.x);
  // Sorting and removing duplicates make the list compare equal to changed(), whose offsets are
  // increasing and unique.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

TEST_F(ScreenDraw, ModeSwitchesGoThroughTheVideoBios) {
  fill(0x55);
  screen::Setmcga();
  EXPECT_EQ(machine.vga.mode(), 0x13);
  EXPECT_TRUE(changed().empty()) << "mode 13h clears the whole window";
  screen::Settext();
  EXPECT_EQ(machine.vga.mode(), 0x03);
}

TEST_F(ScreenDraw, Putpixel2OverAWholePictureReproducesIt) {
  std::vector<uint8_t> picture(64000);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  fill(0xEE);
  for (int i = 0; i < 64000; ++i) screen::Putpixel2(static_cast<int16_t>(i), 0, picture[i]);
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), vram()));
  for (int i = 64000; i < kWindow; ++i) ASSERT_EQ(vram()[i], 0xEE) << i;
}

// Offsets worked out by hand from the two forms.
struct OffsetCase {
  int16_t x, y;
  int multiply, shift_add;
};
// The multiply form wraps at 65536. For example, (100, 300) gives 96100 - 65536 = 30564, (0, -1)
// gives 65536 - 320 = 65216, and (5, -32768) gives 5 because 32768 x 320 is a multiple of 65536.
constexpr OffsetCase kOffsets[] = {
    {0, 0, 0, 0},
    {319, 199, 63999, 63999},
    {17, 255, 16081, 16081},
    {320, 0, 320, 320},          // X beyond the row goes on to the next one
    {0, 256, 16384, 1},          // the two forms part from row 256 on
    {0, -1, 65216, 16382},
    {-1, 0, 65535, 65535},
    {100, 300, 30564, 14181},
    {0, 1000, 57856, 8707},
    {-32768, 0, 32768, 32768},
    {5, -32768, 5, 165},
};

TEST_F(ScreenDraw, PutpixelAndPutpixel2WriteTheirOwnOffsetForm) {
  for (const auto& c : kOffsets) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    fill(0);
    // Putpixel lands on the multiply offset and Putpixel2 on the shift-add one. Both Getpixel2
    // readers read back from the shift-add offset.
    screen::Putpixel(c.x, c.y, 9);
    EXPECT_EQ(changed(), std::vector<int>{c.multiply});
    fill(0);
    screen::Putpixel2(c.x, c.y, 9);
    EXPECT_EQ(changed(), std::vector<int>{c.shift_add});
    vram()[c.shift_add] = 77;
    EXPECT_EQ(screen::Getpixel2(c.x, c.y), 77);
    EXPECT_EQ(screen::Getpixel2sur(c.x, c.y), 77);
  }
}

TEST_F(ScreenDraw, BothFormsAgreeOnTheWholeScreen) {
  for (int16_t y = 0; y < 200; ++y) {
    for (int16_t x = 0; x < 320; ++x) {
      // Writing with the multiply form and reading with the shift-add form agree on every
      // on-screen pixel, since rows 0 to 199 are below 256.
      screen::Putpixel(x, y, static_cast<uint8_t>(x + y));
      ASSERT_EQ(screen::Getpixel2(x, y), static_cast<uint8_t>(x + y)) << x << "," << y;
    }
  }
}

TEST_F(ScreenDraw, ClscolFillsThePictureOnly) {
  fill(0xAA);
  screen::Clscol(7);
  EXPECT_EQ(std::count(vram(), vram() + 64000, 7), 64000);
  // The 1536 tail bytes keep 0xAA, so the fill stops at the end of the picture.
  EXPECT_EQ(std::count(vram() + 64000, vram() + kWindow, 0xAA), kWindow - 64000);
}

TEST_F(ScreenDraw, DemiclscolFillsTheLowerHalfOnly) {
  fill(0xAA);
  screen::Demiclscol(9);
  EXPECT_EQ(std::count(vram(), vram() + 32000, 0xAA), 32000);
  // Offsets 32000 to 63999 are rows 100 to 199.
  EXPECT_EQ(std::count(vram() + 32000, vram() + 64000, 9), 32000);
  EXPECT_EQ(std::count(vram() + 64000, vram() + kWindow, 0xAA), kWindow - 64000);
}

TEST_F(ScreenDraw, Bobpixel2AddsModulo256) {
  struct Case {
    uint8_t before, col, after;
  };
  // 200 + 100 = 300 wraps to 44, and 1 + 255 = 256 wraps to 0.
  for (const Case c : {Case{200, 100, 44}, Case{0, 0, 0}, Case{1, 255, 0}, Case{10, 5, 15}}) {
    vram()[3 * 320 + 4] = c.before;
    screen::Bobpixel2(4, 3, c.col);
    EXPECT_EQ(vram()[3 * 320 + 4], c.after) << int{c.before} << " + " << int{c.col};
  }
}

TEST_F(ScreenDraw, BobnpixelAddsOnlyForCountsOneToHundred) {
  struct Case {
    int16_t nbpoint;
    int changed;
  };
  // Counts of 0, -1, 101 and -32768 draw nothing, while 1 and 100 change exactly that many bytes.
  for (const Case c : {Case{0, 0}, Case{-1, 0}, Case{101, 0}, Case{-32768, 0}, Case{1, 1}, Case{100, 100}}) {
    fill(10);
    // Only the low byte of the colour counts: 0x1FF adds 255, i.e. takes 1.
    screen::Bobnpixel(310, 2, 0x1FF, c.nbpoint);
    const auto diff = changed(10);
    ASSERT_EQ(static_cast<int>(diff.size()), c.changed) << c.nbpoint;
    for (std::size_t i = 0; i < diff.size(); ++i) {
      // Starting at (310, 2), the 100 bytes run on past column 319 into row 3 as consecutive
      // offsets. Each becomes 10 + 255 = 265, which wraps to 9.
      EXPECT_EQ(diff[i], 2 * 320 + 310 + static_cast<int>(i));
      EXPECT_EQ(vram()[diff[i]], 9);
    }
  }
}

TEST_F(ScreenDraw, PutnpixelRunsOnAcrossRowsAndTakesItsCountUnsigned) {
  fill(0);
  screen::Putnpixel(318, 3, 5, 0);
  EXPECT_TRUE(changed().empty());

  screen::Putnpixel(318, 3, 5, 5);
  // From (318, 3), five pixels take the last two of row 3 and the first three of row 4.
  EXPECT_EQ(changed(), offsets_of({{318, 3}, {319, 3}, {0, 4}, {1, 4}, {2, 4}}));

  // -1 is 65535 bytes: every offset but the one just before the start.
  fill(0);
  screen::Putnpixel(10, 0, 5, -1);
  // The count wraps round the window from offset 10 and stops one byte short, at offset 9.
  EXPECT_EQ(std::count(vram(), vram() + kWindow, 5), 65535);
  EXPECT_EQ(vram()[9], 0);
}

TEST_F(ScreenDraw, Put16pixelCopiesEveryByteWithTheMultiplyForm) {
  std::array<uint8_t, 16> row{};
  // Every third byte is 0, so the check shows zero bytes are copied rather than skipped.
  for (int i = 0; i < 16; ++i) row[i] = static_cast<uint8_t>(i % 3 == 0 ? 0 : 40 + i);
  fill(0xAA);
  screen::Put16pixel(310, 5, row.data());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(vram()[5 * 320 + 310 + i], row[i]) << i;
  EXPECT_EQ(changed(0xAA).size(), 16u);

  fill(0xAA);
  // 256 x 320 + 2 = 81922, which wraps to 16386.
  screen::Put16pixel(2, 256, row.data());  // row 256 in the multiply form: offset 16384
  for (int i = 0; i < 16; ++i) EXPECT_EQ(vram()[16384 + 2 + i], row[i]) << i;
}

TEST_F(ScreenDraw, BarFillsBothCornersAndNothingWhenReversed) {
  struct Case {
    int16_t x1, y1, x2, y2;
    std::vector<Point> filled;
  };
  // Both corners are inclusive, so (2, 3) to (4, 4) fills 3 columns by 2 rows.
  const Case cases[] = {
      {10, 20, 10, 20, {{10, 20}}},
      {2, 3, 4, 4, {{2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}},
      {30, 5, 29, 9, {}},  // x2 = x1 - 1: zero wide
      {30, 5, 40, 4, {}},  // y2 < y1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    fill(0);
    screen::Bar(c.x1, c.y1, c.x2, c.y2, 3);
    EXPECT_EQ(changed(), offsets_of(c.filled));
  }
}

TEST_F(ScreenDraw, BarEndingOnTheLastRowNumberStops) {
  fill(0);
  // The row loop stops after row 32767 without its counter passing the signed 16-bit limit, so
  // only 2 x 2 bytes change.
  screen::Bar(0, 32766, 1, 32767, 3);
  // Rows 32766 (7FFEh) and 32767 (7FFFh), shift-add form: FE7Fh + 3F9Fh and FF7Fh + 3FDFh.
  const int row_32766 = (0xFE7F + 0x3F9F) & 0xFFFF;
  const int row_32767 = (0xFF7F + 0x3FDF) & 0xFFFF;
  std::vector<int> expected = {row_32766, row_32766 + 1, row_32767, row_32767 + 1};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(changed(), expected);
}

struct LineCase {
  const char* name;
  int16_t x1, y1, x2, y2;
  std::vector<Point> pixels;
};

TEST_F(ScreenDraw, Line2PlotsTheErrorTermPixels) {
  // Each case lists one pixel per step along the longer axis, both ends included. A line drawn
  // backwards covers the same pixels as its forward copy, and at an exact halfway point the step
  // is taken diagonally, as (0, 0) to (2, 1) shows at x = 1.
  const LineCase cases[] = {
      {"shallow", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {"shallow backwards", 5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {"tie steps diagonally", 0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
      {"steep", 0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {"diagonal", 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
      {"single point", 7, 7, 7, 7, {{7, 7}}},
      {"vertical", 9, 4, 9, 1, {{9, 1}, {9, 2}, {9, 3}, {9, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill(0);
    screen::Line2(c.x1, c.y1, c.x2, c.y2, 4);
    EXPECT_EQ(changed(), offsets_of(c.pixels));
  }
}

TEST_F(ScreenDraw, LinePlotsOnePixelPerColumn) {
  struct Case {
    const char* name;
    int16_t x1;
    float y1;
    int16_t x2, y2;
    std::vector<Point> pixels;
  };
  // The rows follow the slope and are cut toward zero: 0 to 10 over 2 columns gives rows 0, 5 and
  // 10, and 1.5 falling over 3 columns gives 1.5, 1, 0.5 and 0, cut to 1, 1, 0 and 0.
  const Case cases[] = {
      {"shallow", 0, 0.0f, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {"steep has gaps", 0, 0.0f, 2, 10, {{0, 0}, {1, 5}, {2, 10}}},
      {"falling", 0, 1.5f, 3, 0, {{0, 1}, {1, 1}, {2, 0}, {3, 0}}},
      // Backwards the start row is cut to 2 before the slope is taken.
      {"backwards truncates y1", 4, 2.9f, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      // -0.5 and -0.25 cut toward zero, to row 0, not down to row -1.
      {"negative rows cut toward zero", 0, -0.5f, 2, 0, {{0, 0}, {1, 0}, {2, 0}}},
      {"vertical downwards", 7, 9.0f, 7, 3, {{7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8}, {7, 9}}},
      {"vertical from a fraction", 7, 2.5f, 7, 5, {{7, 2}, {7, 3}, {7, 4}}},
      {"vertical backwards truncates y1", 7, 5.9f, 7, 3, {{7, 3}, {7, 4}, {7, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill(0);
    screen::Line(c.x1, c.y1, c.x2, c.y2, 4);
    EXPECT_EQ(changed(), offsets_of(c.pixels));
  }
}

TEST_F(ScreenDraw, LineDrawsTheLowByteOfItsColour) {
  // Only 0x34, the low byte of 0x1234, reaches the screen.
  screen::Line(1, 1.0f, 3, 1, 0x1234);
  EXPECT_EQ(vram()[321], 0x34);
  EXPECT_EQ(vram()[323], 0x34);
}

TEST_F(ScreenDraw, LinesEndWhateverTheirArguments) {
  // A start row beyond a float's whole numbers never counts up to the end
  // row; the line stops after its one reachable pixel (that row's low 16 bits
  // are 0).
  screen::Line(7, -1e30f, 7, 0, 4);
  EXPECT_EQ(changed(), std::vector<int>{7});

  // Across the whole 16-bit column range: every byte of the window, once.
  fill(0);
  // Columns -32768 to 32767 make 65536 columns on row 0, and their offsets modulo 65536 cover
  // every window byte once.
  screen::Line(-32768, 0.0f, 32767, 0, 4);
  EXPECT_EQ(std::count(vram(), vram() + kWindow, 4), kWindow);

  // The same span in 16-bit differences is 1 column wide: two pixels.
  fill(0);
  // 32767 - (-32768) = 65535, which as a signed 16-bit difference is -1.
  screen::Line2(-32768, 0, 32767, 0, 5);
  EXPECT_EQ(changed(), (std::vector<int>{32768, 32769}));
}

}  // namespace
