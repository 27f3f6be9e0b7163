// The page's canvas picture: RGBA bytes in the canvas's order, the size of
// the mode shown, and a redraw only when the picture changed.
#include <gtest/gtest.h>

#include "frontend/web/screen_frame.h"
#include "pc/bus.h"
#include "pc/vga.h"

namespace frontend::web {
namespace {

class ScreenFrameTest : public testing::Test {
 protected:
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
  vga.window()[1] = 7;
  ASSERT_TRUE(frame.update(vga, 0));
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
  ASSERT_TRUE(frame.update(vga, 0));
  EXPECT_FALSE(frame.update(vga, 1000));
  vga.window()[320 * 100 + 160] = 15;
  EXPECT_TRUE(frame.update(vga, 2000));
  EXPECT_FALSE(frame.update(vga, 3000));
}

TEST_F(ScreenFrameTest, TextModeIsEightyCellsOfNineBySixteenAndBlinks) {
  vga.text().teletype('A');
  ASSERT_TRUE(frame.update(vga, 0));
  EXPECT_EQ(frame.width(), 720);
  EXPECT_EQ(frame.height(), 400);
  // The cursor blinks: the next half period is another picture.
  EXPECT_FALSE(frame.update(vga, kBlinkHalfPeriodUs - 1));
  EXPECT_TRUE(frame.update(vga, kBlinkHalfPeriodUs));
}

}  // namespace
}  // namespace frontend::web
