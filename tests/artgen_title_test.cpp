// The generated title picture: a standard 320 x 200 PCX that the game's
// viewer shows with exactly the track's palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "artgen_files.h"
#include "game/images/viewpcx.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "support/bound_machine.h"

namespace {

using namespace artgen_test;

class ArtgenTitle : public ::testing::Test {
 protected:
  Bytes pcx = data_file("PRESENT.PCX");

  // Decodes the pixel data as the PCX format defines it: line by line, a run
  // never crossing the end of a line. Fails the test on a malformed stream.
  Bytes decode_strictly(int width, int height, int bytes_per_line, size_t& end) const {
    Bytes pixels;
    size_t at = 128;
    for (int y = 0; y < height; ++y) {
      int filled = 0;
      while (filled < bytes_per_line) {
        if (at >= pcx.size()) {
          ADD_FAILURE() << "data ends in line " << y;
          return {};
        }
        const uint8_t b = pcx[at++];
        int count = 1;
        uint8_t value = b;
        if (b >= 0xC0) {
          count = b & 0x3F;
          value = pcx.at(at++);
          EXPECT_GT(count, 0) << "empty run in line " << y;
          if (count == 1) {
            EXPECT_GE(value, 0xC0) << "a one-pixel run of a plain byte";
          }
        }
        EXPECT_LE(filled + count, bytes_per_line) << "run crosses the end of line " << y;
        for (int k = 0; k < count; ++k, ++filled)
          if (filled < width) pixels.push_back(value);
      }
    }
    end = at;
    return pixels;
  }
};

TEST_F(ArtgenTitle, HeaderDescribesOne8BitPlaneOf320By200) {
  ASSERT_GT(pcx.size(), 128u + 769u);
  EXPECT_EQ(pcx[0], 0x0A);  // manufacturer
  EXPECT_EQ(pcx[1], 5);     // version with a 256-colour palette
  EXPECT_EQ(pcx[2], 1);     // run-length encoded
  EXPECT_EQ(pcx[3], 8);     // bits per pixel
  EXPECT_EQ(le16(pcx, 4), 0);
  EXPECT_EQ(le16(pcx, 6), 0);
  EXPECT_EQ(le16(pcx, 8), 319);
  EXPECT_EQ(le16(pcx, 10), 199);
  EXPECT_EQ(pcx[65], 1);            // planes
  EXPECT_EQ(le16(pcx, 66), 320);    // bytes per line
}

TEST_F(ArtgenTitle, DecodesLineByLineAndEndsWithThePalette) {
  size_t end = 0;
  const Bytes pixels = decode_strictly(320, 200, 320, end);
  ASSERT_EQ(pixels.size(), 64000u);
  ASSERT_EQ(end + 769, pcx.size()) << "the palette follows the pixel data at once";
  EXPECT_EQ(pcx[end], 0x0C);
  // A picture, not a flat colour: many colours are used.
  std::vector<bool> used(256);
  for (uint8_t c : pixels) used[c] = true;
  EXPECT_GT(std::count(used.begin(), used.end(), true), 40);
  EXPECT_FALSE(used[kTransparent]);
  // Colours from C0h up must be written as one-pixel runs; the picture
  // uses some, so the decode above has checked that.
  EXPECT_TRUE(std::find(used.begin() + 0xC0, used.end(), true) != used.end());
}

TEST_F(ArtgenTitle, PaletteIsTheTrackPaletteWidenedTo8Bits) {
  const std::vector<Rgb> track = read_palette();
  ASSERT_EQ(track.size(), 256u);
  const size_t at = pcx.size() - 768;
  for (int i = 0; i < 256; ++i) {
    const int six[3] = {track[i].r, track[i].g, track[i].b};
    for (int k = 0; k < 3; ++k) {
      const int eight = pcx[at + i * 3 + k];
      EXPECT_EQ(eight, (six[k] * 255 + 31) / 63) << "entry " << i;
      EXPECT_EQ(eight / 4, six[k]) << "entry " << i << ": the viewer's divide by 4";
    }
  }
}

TEST_F(ArtgenTitle, TheGamesViewerShowsItWithTheTrackPalette) {
  testing_support::BoundMachine pc;
  pc::Machine& machine = pc.machine;
  const std::string file = (data_dir() / "PRESENT.PCX").string();
  EXPECT_EQ(images::check_pcx(file.c_str()), 1);
  images::viewpcx(file.c_str());
  size_t end = 0;
  const Bytes pixels = decode_strictly(320, 200, 320, end);
  EXPECT_EQ(Bytes(machine.vga.window(), machine.vga.window() + 64000), pixels);
  const pc::Palette dac = machine.vga.dac();
  EXPECT_EQ(Bytes(dac.begin(), dac.end()), data_file("terrain.pal"));
}

TEST_F(ArtgenTitle, ImageMagickReadsIt) {
  if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "identify is not installed";
  const std::string command = "identify -format '%wx%h' '" + (data_dir() / "PRESENT.PCX").string() + "' 2>&1";
  std::FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char text[256] = {};
  const size_t n = std::fread(text, 1, sizeof text - 1, out);
  EXPECT_EQ(pclose(out), 0);
  EXPECT_EQ(std::string(text, n), "320x200");
}

}  // namespace
