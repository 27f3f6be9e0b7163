// The program's icon as the generator writes it for the icon theme: every
// size square, transparent round the badge, the runner on it, and the same
// bytes on every run.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "artgen_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using artgen_test::Bytes;
using artgen_test::read_bytes;

// Pixels are stored row by row, four bytes each; at points to a pixel's red byte, so [3] is its
// alpha.
struct Rgba {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // red, green, blue, alpha
  const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Decodes with libpng's simplified API. Any failure gives zero width and height, which the
// callers' size assertions catch.
Rgba decode(const Bytes& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Rgba out;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return out;
  image.format = PNG_FORMAT_RGBA;
  // The format is set before sizing, so PNG_IMAGE_SIZE counts four bytes per pixel.
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows are packed at width times four bytes; no background colour or
  // colour map is given.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

fs::path icon_file(const fs::path& theme, int size) {
  const std::string name = std::to_string(size) + "x" + std::to_string(size);
  // Follows the icon theme's layout: size 48 gives 48x48/apps/martelo.png.
  return theme / name / "apps" / "martelo.png";
}

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

class IconSize : public ::testing::TestWithParam<int> {};

TEST_P(IconSize, IsASquareBadgeWithTransparentCorners) {
  const int size = GetParam();
  const Rgba icon = decode(read_bytes(icon_file(MARTELO_ICON_DIR, size)));
  ASSERT_EQ(icon.width, size);
  ASSERT_EQ(icon.height, size);
  // All four corners must be fully transparent, and the centre fully opaque.
  for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
    EXPECT_EQ(icon.at(x, y)[3], 0) << "corner " << x << "," << y;
  EXPECT_EQ(icon.at(size / 2, size / 2)[3], 255) << "the centre";
}

// The runner's vest and shorts are the only blue on the badge (the disc is
// the track's terracotta, the runner's skin and shoes are warm).
TEST_P(IconSize, ShowsTheRunnerInBlue) {
  const int size = GetParam();
  const Rgba icon = decode(read_bytes(icon_file(MARTELO_ICON_DIR, size)));
  ASSERT_EQ(icon.width, size);
  int blue = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = icon.at(x, y);
      // Counts opaque pixels whose blue exceeds red by more than 30 and also exceeds green.
      if (p[3] == 255 && p[2] > p[0] + 30 && p[2] > p[1]) ++blue;
    }
  // The blue share must lie between 1.5% and 25%. At size 16 that means at least 4 of the 256
  // pixels (256 * 15 / 1000 = 3.84) and at most 64.
  EXPECT_GE(blue * 1000, size * size * 15) << blue << " blue pixels of " << size * size;
  EXPECT_LE(blue * 100, size * size * 25) << blue << " blue pixels of " << size * size;
}

INSTANTIATE_TEST_SUITE_P(Theme, IconSize, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Names each case by its size, such as Size48, instead of by its index.
                           return "Size" + std::to_string(info.param);
                         });

TEST(ArtgenIcon, WritesTheSameBytesAsTheBuildsTheme) {
  testing_support::TempDir theme;
  const std::string command =
      std::string("'") + MARTELO_ARTGEN + "' --icons '" + theme.path().string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // Fails both when the generator was ended by a signal and when it exited nonzero.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int size : kSizes) {
    const Bytes written = read_bytes(icon_file(theme.path(), size));
    EXPECT_FALSE(written.empty()) << size;
    EXPECT_EQ(written, read_bytes(icon_file(MARTELO_ICON_DIR, size))) << size;
  }
  // Checks that no data file appeared beside the theme's size directories.
  EXPECT_FALSE(fs::exists(theme / "terrain.nik")) << "--icons alone writes no data file";
}

}  // namespace
