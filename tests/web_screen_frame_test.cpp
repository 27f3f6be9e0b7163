// The page's canvas picture: RGBA bytes in the canvas's order, the size of
// the mode shown, and a redraw only when the picture changed.
#include <gtest/gtest.h>

#include <cstring>

#include "frontend/web/screen_frame.h"
#include "pc/bus.h"
#include "pc/vga.h"

namespace frontend::web {
namespace {

class ScreenFrameTest : public testing::Test {
 protected:
  // The index goes to port 0x3C8, then three writes to 0x3C9 set red, green and blue in that
  // order. Reordering them would load the wrong components or the wrong entry.
  void set_dac(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
    vga.write8(0x3C8, index);
    vga.write8(0x3C9, r);
    vga.write8(0x3C9, g);
    vga.write8(0x3C9, b);
  }
  pc::PortBus bus;
  pc::Vga vga{bus};
  ScreenFrame frame;
};

TEST_F(ScreenFrameTest, GraphicsModeIsRedGreenBlueAlphaThroughTheColourTable) {
  vga.set_mode(pc::Vga::kGraphicsMode);
  set_dac(7, 63, 0, 21);  // red 255, green 0, blue 85
  // Byte 1 of the graphics window is the second pixel of the top row, so its colour starts at
  // rgba() + 4.
  vga.window()[1] = 7;
  // The first update after construction reports a picture, since nothing has been drawn yet.
  ASSERT_EQ(frame.update(vga, 0), ScreenChange::kPicture);
  ASSERT_EQ(frame.width(), 320);
  ASSERT_EQ(frame.height(), 200);
  const uint8_t* second_pixel = frame.rgba() + 4;
  EXPECT_EQ(second_pixel[0], 255);
  EXPECT_EQ(second_pixel[1], 0);
  EXPECT_EQ(second_pixel[2], 85);
  EXPECT_EQ(second_pixel[3], 255);
}

TEST_F(ScreenFrameTest, RedrawsOnlyWhenThePictureChanged) {
  vga.set_mode(pc::Vga::kGraphicsMode);
  ASSERT_EQ(frame.update(vga, 0), ScreenChange::kPicture);
  // An unchanged screen at a later time gives kNone. One write at 320 * 100 + 160 (row 100, column
  // 160) is enough for kPicture.
  EXPECT_EQ(frame.update(vga, 1000), ScreenChange::kNone);
  vga.window()[320 * 100 + 160] = 15;
  EXPECT_EQ(frame.update(vga, 2000), ScreenChange::kPicture);
  EXPECT_EQ(frame.update(vga, kBlinkHalfPeriodUs), ScreenChange::kNone) << "nothing blinks in graphics mode";
}

// Without set_mode the VGA is in text mode: 80 columns × 9 pixels give 720, and 400 rows of 16
// pixels give 25 text rows.
TEST_F(ScreenFrameTest, TextModeIsEightyCellsOfNineBySixteenAndBlinks) {
  vga.text().teletype('A');
  ASSERT_EQ(frame.update(vga, 0), ScreenChange::kPicture);
  EXPECT_EQ(frame.width(), 720);
  EXPECT_EQ(frame.height(), 400);
  // A full picture marks the whole canvas as changed.
  EXPECT_EQ(frame.changed(), (Box{0, 0, 720, 400}));
  // The cursor blinks: the next half period is another picture.
  EXPECT_EQ(frame.update(vga, kBlinkHalfPeriodUs - 1), ScreenChange::kNone);
  EXPECT_EQ(frame.update(vga, kBlinkHalfPeriodUs), ScreenChange::kBlink);
  // Time left to the next half-period boundary: from half + 1000 µs it is half − 1000 µs.
  EXPECT_EQ(until_next_blink_us(kBlinkHalfPeriodUs + 1000), kBlinkHalfPeriodUs - 1000);
}

// A blink redraws the cursor's cell alone, into the picture a whole redraw
// gives.
TEST_F(ScreenFrameTest, ABlinkRedrawsTheCursorsCellAlone) {
  // After these four characters the test expects the cursor at row 1, column 2, so its cell is at
  // x = 2 * 9 = 18, y = 16.
  for (const uint8_t c : {'x', '\n', 'y', 'z'}) vga.text().teletype(c);
  ASSERT_EQ(frame.update(vga, 0), ScreenChange::kPicture);
  for (int half = 1; half <= 2; ++half) {
    const int64_t now = half * kBlinkHalfPeriodUs;
    ASSERT_EQ(frame.update(vga, now), ScreenChange::kBlink);
    EXPECT_EQ(frame.changed(), (Box{2 * 9, 1 * 16, 9, 16})) << "the cursor's cell, row 1, column 2";
    // A fresh ScreenFrame renders everything at the same moment. The memcmp over all 720 × 400 × 4
    // bytes proves that repainting only the cursor cell leaves the same picture as a whole redraw,
    // on both the off and on halves.
    ScreenFrame whole;
    ASSERT_EQ(whole.update(vga, now), ScreenChange::kPicture);
    EXPECT_EQ(0, std::memcmp(frame.rgba(), whole.rgba(), 720 * 400 * 4)) << "half period " << half;
  }
  // A write after the blinks brings back a full picture with the whole canvas as the changed box.
  vga.text().teletype('!');
  EXPECT_EQ(frame.update(vga, 3 * kBlinkHalfPeriodUs), ScreenChange::kPicture) << "the game wrote";
  EXPECT_EQ(frame.changed(), (Box{0, 0, 720, 400}));
}

}  // namespace
}  // namespace frontend::web
