// Runners drawn over the track and erased again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "game/race/race.h"
#include "support/scripted_machine.h"

namespace {

constexpr uint8_t T = race::kTransparent;

struct RunnersTest : ::testing::Test {
  // The machine gives a fresh game, and puts the globals (and the pictures
  // made here) back when it goes.
  RunnersTest() {
    race::terrain = static_cast<uint8_t*>(std::malloc(64000));
    for (int i = 0; i < 64000; ++i) race::terrain[i] = static_cast<uint8_t>(i % 200);
    race::tx = 3;
    race::ty = 2;
    // Frame 0: an opaque corner with a transparent middle; frame 4 solid.
    static uint8_t frame0[6] = {50, T, 51, T, 52, T};
    static uint8_t frame4[6] = {60, 61, 62, 63, 64, 65};
    race::bitmap[0] = static_cast<uint8_t*>(std::malloc(6));
    race::bitmap[4] = static_cast<uint8_t*>(std::malloc(6));
    std::memcpy(race::bitmap[0], frame0, 6);
    std::memcpy(race::bitmap[4], frame4, 6);
    screen = m.machine.vga.window();
    std::memset(screen, 250, 65536);
  }

  testing_support::ScriptedMachine m;
  uint8_t* screen = nullptr;
};

TEST_F(RunnersTest, TransparentPixelsAreNeitherDrawnNorRestored) {
  race::affiche_bitmap(10, 20, 0);
  EXPECT_EQ(screen[20 * 320 + 10], 50);
  EXPECT_EQ(screen[20 * 320 + 11], 250);  // the screen shows through
  EXPECT_EQ(screen[20 * 320 + 12], 51);
  EXPECT_EQ(screen[21 * 320 + 11], 52);
  screen[20 * 320 + 11] = 99;  // something else drawn in the hole
  race::efface_bitmap(10, 20, 0);
  EXPECT_EQ(screen[20 * 320 + 10], race::terrain[20 * 320 + 10]);
  EXPECT_EQ(screen[21 * 320 + 11], race::terrain[21 * 320 + 11]);
  EXPECT_EQ(screen[20 * 320 + 11], 99);  // erasing leaves it alone
  EXPECT_EQ(screen[21 * 320 + 12], 250);
}

TEST_F(RunnersTest, ErasingOneRunnerTakesTheTrackBackOverItsNeighbour) {
  race::affiche_bitmap(0, 0, 4);
  race::affiche_bitmap(1, 1, 4);  // overlaps the first one's lower right
  race::efface_bitmap(1, 1, 4);
  EXPECT_EQ(screen[1 * 320 + 1], race::terrain[1 * 320 + 1]);
  EXPECT_EQ(screen[0], 60);
}

TEST_F(RunnersTest, PixelsOffTheScreenAreSkipped) {
  std::memset(screen + 64000, 7, 1536);  // the window's hidden tail
  race::affiche_bitmap(0, 199, 4);       // second row falls below the screen
  EXPECT_EQ(screen[199 * 320], 60);
  for (int i = 64000; i < 65536; ++i) ASSERT_EQ(screen[i], 7) << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(screen[i], 250);  // no wrap to the top
  race::efface_bitmap(0, 199, 4);
  EXPECT_EQ(screen[199 * 320], race::terrain[199 * 320]);
  race::affiche_bitmap(0, -1, 4);  // first row above the screen
  EXPECT_EQ(screen[0], 63);
}

}  // namespace
