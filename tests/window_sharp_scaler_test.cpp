// Sharp scaling on the processor: whole-number enlargement, the smoothing
// step, and rescaling only the rows that changed.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/window/sharp_scaler.h"

namespace {

using frontend::Pixel;
using frontend::RowRange;
using frontend::SharpScaler;
using frontend::Size;

// A fresh scaler each call, with the output prefilled with a marker value so any pixel the scaler
// fails to write shows up in the comparison.
std::vector<Pixel> scaled(const std::vector<Pixel>& source, Size source_size, Size output, Size factor) {
  SharpScaler scaler;
  scaler.set_source(source.data(), source_size);
  std::vector<Pixel> out(static_cast<std::size_t>(output.w) * output.h, 0xDEADBE);
  scaler.scale(out.data(), output, factor);
  return out;
}

// Each pixel comes from its index times a fixed multiplier, kept to 24 bits, so the colours vary
// across the picture and a pixel copied from the wrong place does not match.
std::vector<Pixel> test_picture(Size size) {
  std::vector<Pixel> p(static_cast<std::size_t>(size.w) * size.h);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<Pixel>((i * 2654435761u) & 0xFFFFFF);
  return p;
}

// A factor of 1 at the same size copies the picture with nothing to smooth.
TEST(SharpScaler, SameSizeIsTheSamePicture) {
  const Size size{7, 5};
  const auto picture = test_picture(size);
  EXPECT_EQ(scaled(picture, size, size, {1, 1}), picture);
}

TEST(SharpScaler, WholeNumberEnlargementRepeatsEachPixel) {
  const Size size{5, 4};
  const auto picture = test_picture(size);
  // With factor 3 x 2 and an output of exactly 15 x 8 there is no stretch left, so output (x, y)
  // is source (x / 3, y / 2); output (14, 7), for example, is source (4, 3).
  const auto out = scaled(picture, size, {15, 8}, {3, 2});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 15; ++x) {
      ASSERT_EQ(out[y * 15 + x], picture[(y / 2) * 5 + x / 3]) << x << "," << y;
    }
  }
}

// Expected values worked by hand from the sampling rule in sharp_scaler.h.
TEST(SharpScaler, SmoothsOnlyWhereTwoSourcePixelsMeet) {
  struct Case {
    std::vector<Pixel> source;
    Size source_size;
    Size output;
    Size factor;
    std::vector<Pixel> expected;
  };
  const Case cases[] = {
      // Black over white, one column, stretched to four rows.
      {{0x000000, 0xFFFFFF}, {1, 2}, {1, 4}, {1, 1}, {0x000000, 0x404040, 0xBFBFBF, 0xFFFFFF}},
      // Red beside blue, doubled first, then three columns: only the middle blends.
      {{0xFF0000, 0x0000FF}, {2, 1}, {3, 1}, {2, 1}, {0xFF0000, 0x800080, 0x0000FF}},
      // Doubled to four columns, then stretched to five: only the middle one blends.
      {{0x102030, 0xF0E0D0}, {2, 1}, {5, 1}, {2, 1}, {0x102030, 0x102030, 0x808080, 0xF0E0D0, 0xF0E0D0}},
  };
  // Each output is compared whole, so a pixel blended where it should stay pure also fails.
  for (const Case& c : cases) {
    auto out = scaled(c.source, c.source_size, c.output, c.factor);
    EXPECT_EQ(out, c.expected) << c.output.w << "x" << c.output.h;
  }
}

TEST(SharpScaler, RescalesOnlyTheChangedRowsAndMatchesAWholeScale) {
  const Size size{320, 200};
  const Size output{960, 720};
  auto picture = test_picture(size);
  SharpScaler scaler;
  std::vector<Pixel> out(static_cast<std::size_t>(output.w) * output.h);
  scaler.set_source(picture.data(), size);
  // The first scale has nothing to compare against and reports every output row.
  EXPECT_EQ(scaler.scale(out.data(), output, {3, 3}), (RowRange{0, 720}));

  scaler.set_source(picture.data(), size);
  // The same source again reports an empty range.
  EXPECT_TRUE(scaler.scale(out.data(), output, {3, 3}).empty()) << "nothing changed";

  // Source row 100 becomes rows 300 to 302 at factor 3; stretching 600 rows to 720 multiplies by
  // 1.2, so about rows 360 to 363 change, which the checks below bound.
  for (int x = 40; x < 68; ++x) picture[100 * 320 + x] = 0x123456;  // one row of a runner
  scaler.set_source(picture.data(), size);
  const RowRange rows = scaler.scale(out.data(), output, {3, 3});
  EXPECT_FALSE(rows.empty());
  EXPECT_LE(rows.last - rows.first, 6) << "source row 100 reaches a few output rows, not the screen";
  EXPECT_LE(rows.first, 360);
  EXPECT_GE(rows.last, 363);
  // Rescaling only those rows must leave the same output as scaling the whole changed picture from
  // scratch.
  EXPECT_EQ(out, scaled(picture, size, output, {3, 3}));
}

// At factor 1, 400 source rows stretch to 720, 1.8 output rows each, so source rows 208 to 224
// reach about output rows 374 to 403, inside the 370 to 406 checked.
TEST(SharpScaler, RowsSaidToChangeAreTakenAlone) {
  const Size size{720, 400};
  const Size output{960, 720};
  auto picture = test_picture(size);
  SharpScaler scaler;
  std::vector<Pixel> out(static_cast<std::size_t>(output.w) * output.h);
  scaler.set_source(picture.data(), size);
  scaler.scale(out.data(), output, {1, 1});
  for (int y = 208; y < 224; ++y) picture[y * 720 + 30] = 0xABCDEF;  // a text cell, row 13
  // set_source_rows reads only the rows named, so this change to row 0 must not reach the output;
  // it is undone before the output is compared with a whole scale.
  picture[0] = 0x010203;  // outside the rows said to change: not taken
  scaler.set_source_rows(picture.data(), size, 208, 224);
  const RowRange rows = scaler.scale(out.data(), output, {1, 1});
  EXPECT_GE(rows.first, 370);
  EXPECT_LE(rows.last, 406);
  picture[0] = test_picture(size)[0];
  EXPECT_EQ(out, scaled(picture, size, output, {1, 1}));
}

TEST(SharpScaler, ANewSizeScalesEverything) {
  SharpScaler scaler;
  const auto small = test_picture({4, 4});
  std::vector<Pixel> out(16 * 16);
  scaler.set_source(small.data(), {4, 4});
  scaler.scale(out.data(), {8, 8}, {2, 2});
  // A new output size and factor rescale every row, even with the same source.
  EXPECT_EQ(scaler.scale(out.data(), {16, 16}, {4, 4}), (RowRange{0, 16}));
  EXPECT_EQ(out, scaled(small, {4, 4}, {16, 16}, {4, 4}));
  // The fourth argument asks for the whole picture, so every row is reported even though nothing
  // changed.
  EXPECT_EQ(scaler.scale(out.data(), {16, 16}, {4, 4}, true), (RowRange{0, 16})) << "asked for the whole picture";
}

}  // namespace
