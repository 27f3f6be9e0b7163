// The generated track, runner pictures and palette, read back from the
// build's data directory.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "artgen_files.h"
#include "game/images/picnik.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "support/bound_machine.h"

namespace {

using namespace artgen_test;

// A full screen at one byte per pixel, 64000 bytes.
TEST(ArtgenPictures, TrackIsAFullScreen) {
  const Picture track = read_nik_file("terrain.nik");
  EXPECT_EQ(track.width, 320);
  EXPECT_EQ(track.height, 200);
}

TEST(ArtgenPictures, AllRunnersShareOneSizeThatKeepsEveryLaneOnScreen) {
  const Picture first = read_nik_file("1.nik");
  // A read that fails gives width 0, so this stops before the other checks compare against an
  // empty picture.
  ASSERT_GT(first.width, 0);
  for (const char* name : kRunnerFiles) {
    const Picture p = read_nik_file(name);
    EXPECT_EQ(p.width, first.width) << name;
    EXPECT_EQ(p.height, first.height) << name;
  }
  EXPECT_GE(first.width, 24);
  EXPECT_LE(first.width, 32);
  // The game stacks lanes (height - overlap) rows apart: overlap 0 up to 4
  // players, 24 up to 8, 38 beyond. Every lane must lie on the screen and
  // step downwards.
  for (int players = 1; players <= 20; ++players) {
    // The allowed heights follow from these bounds. For example, a height of 40 with 8 players
    // gives an overlap of 24 and a step of 16, so the last lane ends at 16 * 7 + 40 = 152 rows;
    // with 20 players the step is 2 and the last lane ends at 78.
    const int overlap = players > 8 ? 38 : players > 4 ? 24 : 0;
    const int step = first.height - overlap;
    EXPECT_GT(step, 0) << players << " players";
    EXPECT_LE(step * (players - 1) + first.height, 200) << players << " players";
  }
}

TEST(ArtgenPictures, RunnersStandOnATransparentBackground) {
  for (const char* name : kRunnerFiles) {
    const Picture p = read_nik_file(name);
    ASSERT_GT(p.width, 0) << name;
    int transparent = 0;
    for (uint8_t c : p.pixels) transparent += c == kTransparent;
    // A figure, not a block: between a fifth and two thirds of the picture.
    const int opaque = static_cast<int>(p.pixels.size()) - transparent;
    EXPECT_GT(opaque, static_cast<int>(p.pixels.size()) / 5) << name;
    EXPECT_LT(opaque, static_cast<int>(p.pixels.size()) * 2 / 3) << name;
    // Indices of the four corners in the row-by-row pixel array.
    for (int corner : {0, p.width - 1, (p.height - 1) * p.width, p.height * p.width - 1})
      EXPECT_EQ(p.pixels[corner], kTransparent) << name << " corner " << corner;
    // The figure's feet reach the bottom rows: the runner stands on its lane.
    bool feet = false;
    // Looks at the second row from the bottom, not the last one.
    for (int x = 0; x < p.width; ++x) feet |= p.at(x, p.height - 2) != kTransparent;
    EXPECT_TRUE(feet) << name;
  }
}

TEST(ArtgenPictures, TheSixPicturesAreDifferentPoses) {
  std::set<Bytes> distinct;
  // Identical pixel data collapses into one set entry, so six entries mean six different pictures.
  for (const char* name : kRunnerFiles) distinct.insert(read_nik_file(name).pixels);
  EXPECT_EQ(distinct.size(), 6u);
}

TEST(ArtgenPalette, HasSixBitEntriesAndAGarishTransparentColourOfItsOwn) {
  const std::vector<Rgb> pal = read_palette();
  // 256 entries of three bytes each.
  ASSERT_EQ(pal.size(), 256u);
  for (const Rgb& c : pal) {
    // VGA DAC entries are six bits wide, 0 to 63.
    EXPECT_LE(c.r, 63);
    EXPECT_LE(c.g, 63);
    EXPECT_LE(c.b, 63);
  }
  const Rgb magenta = pal[kTransparent];
  EXPECT_GE(magenta.r, 48);
  EXPECT_LE(magenta.g, 8);
  EXPECT_GE(magenta.b, 48);
  // No colour a runner shows looks like the transparent one.
  for (const char* name : kRunnerFiles)
    for (uint8_t c : read_nik_file(name).pixels)
      if (c != kTransparent) {
        // Stops at the first pixel that matches instead of reporting every one.
        ASSERT_FALSE(pal[c] == magenta) << name << " uses colour " << int{c};
      }
  for (int i = 0; i < 256; ++i) {
    if (i != kTransparent) {
      // Every other entry must differ, so index 215 is the only one that shows this colour.
      EXPECT_FALSE(pal[i] == magenta) << "entry " << i;
    }
  }
}

TEST(ArtgenPictures, TheTrackNeverUsesTheTransparentColour) {
  // Stops at the first track pixel that uses the transparent index.
  for (uint8_t c : read_nik_file("terrain.nik").pixels) ASSERT_NE(c, kTransparent);
}

TEST(ArtgenPictures, TheGamesReadersLoadEveryFile) {
  // Kept alive for the whole test, while the game's readers run.
  testing_support::BoundMachine pc;
  // Ends in a slash because names are joined to it by plain string concatenation.
  const std::string dir = data_dir().string() + "/";
  int16_t tx = 0, ty = 0;
  uint8_t* buf = nullptr;
  ASSERT_EQ(images::read_nik((dir + "terrain.nik").c_str(), &tx, &ty, &buf), images::PIC_OK);
  EXPECT_EQ(tx, 320);
  EXPECT_EQ(ty, 200);
  // 64000 bytes is 320 * 200; the game's reader must give exactly what the test's own reader
  // found.
  EXPECT_EQ(Bytes(buf, buf + 64000), read_nik_file("terrain.nik").pixels);
  images::delete_nik(buf);
  for (const char* name : kRunnerFiles) {
    buf = nullptr;
    ASSERT_EQ(images::read_nik((dir + name).c_str(), &tx, &ty, &buf), images::PIC_OK) << name;
    const Picture p = read_nik_file(name);
    EXPECT_EQ(tx, p.width);
    EXPECT_EQ(ty, p.height);
    // Compares tx * ty bytes, the size the game's reader reported, with the test's own reading.
    EXPECT_EQ(Bytes(buf, buf + tx * ty), p.pixels) << name;
    images::delete_nik(buf);
  }
  uint8_t* pal = nullptr;
  ASSERT_EQ(images::read_pal((dir + "terrain.pal").c_str(), &pal), images::PIC_OK);
  // 768 bytes is 256 entries of three; the loaded palette must match the file byte for byte.
  EXPECT_EQ(Bytes(pal, pal + 768), data_file("terrain.pal"));
  images::delete_pal(pal);
}

}  // namespace
