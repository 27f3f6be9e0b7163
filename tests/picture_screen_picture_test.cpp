// What the monitor shows: the DAC's colours widened to 8 bits, the text
// colours, the font, the text cells with their ninth column and cursor, the
// change detection that decides when a frame is drawn, and screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "frontend/picture/font_8x16.h"
#include "frontend/picture/screen_picture.h"
#include "frontend/picture/screen_watch.h"
#include "frontend/files/screenshot.h"
#include "pc/bus.h"
#include "pc/vga.h"
#include "support/temp_dir.h"

namespace frontend {
namespace {

TEST(Palette, WidensAllSixtyFourLevelsByRounding) {
  for (int c = 0; c < 64; ++c) {
    // Each 6-bit level c maps to round(c x 255 / 63): 32 gives 129.5, so 130, and 21 gives 85.
    const long expected = std::lround(c * 255.0 / 63.0);
    EXPECT_EQ(widen_dac_component(static_cast<uint8_t>(c)), expected) << c;
  }
  EXPECT_EQ(widen_dac_component(0), 0);
  EXPECT_EQ(widen_dac_component(63), 255);
}

TEST(Palette, GraphicsGoThroughTheColourTable) {
  pc::Palette dac{};
  dac[5 * 3 + 0] = 63;  // entry 5: red 63, green 0, blue 32
  dac[5 * 3 + 2] = 32;
  dac[200 * 3 + 1] = 21;  // entry 200: green 21
  std::vector<uint8_t> window(pc::Vga::kWindowSize, 0);
  window[0] = 5;
  window[319] = 200;
  window[63999] = 5;
  // Filled with a marker so any shown pixel the renderer skipped would stay visible; kShownSize
  // covers bytes 0 through 63999 of the window.
  std::vector<Pixel> out(pc::Vga::kShownSize, 0xDEADBEEF);
  render_graphics(window.data(), dac, out.data());
  // Pixels are 0xRRGGBB: red 63 widens to FF, blue 32 to 82.
  EXPECT_EQ(out[0], 0xFF0082u);  // 32 -> 130
  EXPECT_EQ(out[319], 0x005500u);  // 21 -> 85
  EXPECT_EQ(out[1], 0x000000u);
  EXPECT_EQ(out[63999], 0xFF0082u);
}

TEST(TextColours, SixteenAttributeColours) {
  const Pixel expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                              0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // The sixteen text attribute colours as 8-bit RGB levels 00, 55, AA and FF; colour 6 takes 55
  // green instead of AA.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(text_colour(i), expected[i]) << i;
}

TEST(Font, HasTheWholeCodePage) {
  // 256 glyphs of 16 row bytes each; bit 7 of a row is the leftmost pixel.
  EXPECT_EQ(kFont8x16.size(), 4096u);
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(kFont8x16[0x00 * 16 + row], 0x00) << "blank 00h, row " << row;
    EXPECT_EQ(kFont8x16[0xDB * 16 + row], 0xFF) << "full block DBh, row " << row;
    EXPECT_EQ(kFont8x16[0x20 * 16 + row], 0x00) << "space, row " << row;
  }
  // "A": the PC's 8 x 16 letter.
  const uint8_t letter_a[16] = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
  for (int row = 0; row < 16; ++row) EXPECT_EQ(kFont8x16[0x41 * 16 + row], letter_a[row]) << "row " << row;
  // Upper half block DFh: rows 0-6 full, the rest empty.
  for (int row = 0; row < 16; ++row) EXPECT_EQ(kFont8x16[0xDF * 16 + row], row < 7 ? 0xFF : 0x00) << row;
}

class TextRender : public ::testing::Test {
 protected:
  // One pixel per dot of the text screen; cells are 9 dots wide and 16 tall.
  TextRender() : pixels_(static_cast<std::size_t>(kTextWidth) * kTextHeight) {
    screen_.cells.fill(pc::TextScreen::Cell{});
    screen_.cursor_row = 24;
    // The cursor sits in the bottom-right cell, away from the cells the tests draw in.
    screen_.cursor_col = 79;
  }
  // The snapshot holds 80 cells per row, row-major.
  void put(int row, int col, uint8_t ch, uint8_t attr) { screen_.cells[row * 80 + col] = {ch, attr}; }
  Pixel at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kTextWidth + x]; }
  void render(bool blink_visible) { render_text(screen_, blink_visible, pixels_.data()); }

  pc::TextScreen::Snapshot screen_{};
  std::vector<Pixel> pixels_;
};

TEST_F(TextRender, GlyphPixelsInForegroundAndBackground) {
  // Low nibble E is the yellow foreground, high nibble 1 the blue background.
  put(1, 2, 'A', 0x1E);  // yellow on blue
  render(true);
  const int x0 = 2 * 9;
  const int y0 = 1 * 16;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool set = (kFont8x16[0x41 * 16 + y] & (0x80 >> x)) != 0;
      ASSERT_EQ(at(x0 + x, y0 + y), set ? 0xFFFF55u : 0x0000AAu) << x << "," << y;
    }
    // For a letter outside C0h-DFh, column 8 of the 9-dot cell is always background.
    ASSERT_EQ(at(x0 + 8, y0 + y), 0x0000AAu) << "ninth column of a letter is background";
  }
}

TEST_F(TextRender, NinthColumnRepeatsTheEighthForLineDrawing) {
  put(0, 0, 0xC4, 0x07);  // horizontal line: C0h-DFh
  put(0, 1, 0xDB, 0x07);  // full block
  put(0, 2, 0xB3, 0x07);  // vertical line, outside C0h-DFh
  put(0, 3, 0xE0, 0x07);  // alpha, just past the range
  render(true);
  for (int y = 0; y < 16; ++y) {
    const bool line_row = (kFont8x16[0xC4 * 16 + y] & 0x01) != 0;
    // Cell 0 has a C0h-DFh glyph, so its ninth column copies bit 0 of each glyph row; cell 2 (B3h)
    // and cell 3 (E0h) leave it background.
    EXPECT_EQ(at(8, y), line_row ? 0xAAAAAAu : 0u) << y;
    EXPECT_EQ(at(9 + 8, y), 0xAAAAAAu) << y;  // the full block has no gap
    EXPECT_EQ(at(18 + 8, y), 0u) << y;
    EXPECT_EQ(at(27 + 8, y), 0u) << y;
  }
  bool reaches_eighth_column = false;
  for (int y = 0; y < 16; ++y) reaches_eighth_column |= (kFont8x16[0xC4 * 16 + y] & 0x01) != 0;
  EXPECT_TRUE(reaches_eighth_column) << "the line must reach the eighth column for this test to mean anything";
}

TEST_F(TextRender, CursorIsAnUnderlineThatBlinks) {
  put(3, 4, ' ', 0x0A);  // light green on black
  screen_.cursor_row = 3;
  screen_.cursor_col = 4;
  render(true);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 9; ++x) {
      const bool cursor = y >= 13 && y <= 14;
      // The cell at row 3, column 4 starts at x 36, y 48; the cursor fills rows 13 and 14 in the
      // cell's foreground colour.
      ASSERT_EQ(at(36 + x, 48 + y), cursor ? 0x55FF55u : 0u) << x << "," << y;
    }
  }
  // In the off phase the cursor disappears and only the black background remains.
  render(false);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 9; ++x) ASSERT_EQ(at(36 + x, 48 + y), 0u);
  }
}

TEST_F(TextRender, BlinkingTextHidesInTheOffPhase) {
  // Bit 7 marks blinking; foreground F is white and background 0 is black.
  put(0, 0, 0xDB, 0x8F);  // blinking white block on black
  render(true);
  EXPECT_EQ(at(3, 3), 0xFFFFFFu);
  render(false);
  EXPECT_EQ(at(3, 3), 0u);
  put(0, 0, 0xDB, 0xCF);  // background bit 6 of the attribute: red
  // In the off phase only the background is drawn, and bits 4-6 of CFh give colour 4, AA0000.
  render(false);
  EXPECT_EQ(at(3, 3), 0xAA0000u);
}

// The cells drawn one at a time give the whole picture: a blink may redraw
// the cursor's cell alone. Only a blinking attribute makes more than the
// cursor blink.
TEST_F(TextRender, CellByCellIsTheWholePicture) {
  put(0, 0, 'A', 0x1E);
  put(3, 7, 0xC4, 0x8F);
  put(10, 40, 0xDB, 0x4A);
  screen_.cursor_row = 10;
  screen_.cursor_col = 40;
  for (const bool blink_visible : {true, false}) {
    render(blink_visible);
    // Prefilled with a marker, so any pixel render_text_cell leaves unwritten would make the
    // comparison fail.
    std::vector<Pixel> cells(pixels_.size(), 0x123456);
    for (int row = 0; row < 25; ++row) {
      for (int col = 0; col < 80; ++col) render_text_cell(screen_, blink_visible, row, col, cells.data());
    }
    EXPECT_EQ(cells, pixels_) << "blink phase " << blink_visible;
  }
  // The 8Fh attribute at row 3, column 7 has bit 7 set; replacing it with 0Fh leaves no blinking
  // cell.
  EXPECT_TRUE(has_blinking_text(screen_));
  put(3, 7, 0xC4, 0x0F);
  EXPECT_FALSE(has_blinking_text(screen_));
}

TEST(ScreenWatch, SeesEveryKindOfChange) {
  pc::PortBus bus;
  pc::Vga vga(bus);
  ScreenWatch watch;
  // look compares the VGA with the last state it saw and the given blink phase; changed is true
  // whenever that result is not kNone.
  EXPECT_TRUE(watch.changed(vga, true)) << "the first frame";
  EXPECT_FALSE(watch.changed(vga, true));
  EXPECT_EQ(watch.look(vga, false), ScreenChange::kBlink) << "the cursor blinks in text mode";
  vga.text().teletype('x');
  EXPECT_EQ(watch.look(vga, false), ScreenChange::kPicture);
  // Same picture and same phase as the previous look, so nothing changed.
  EXPECT_FALSE(watch.changed(vga, false));
  vga.text().teletype('y');
  // A picture change outranks a blink when both happen together.
  EXPECT_EQ(watch.look(vga, true), ScreenChange::kPicture) << "the game wrote, and the cursor blinked";

  vga.set_mode(pc::Vga::kGraphicsMode);
  EXPECT_EQ(watch.look(vga, false), ScreenChange::kPicture) << "mode set";
  EXPECT_EQ(watch.look(vga, true), ScreenChange::kNone) << "no blinking in graphics";
  vga.window()[63999] = 9;
  EXPECT_TRUE(watch.changed(vga, true)) << "the last shown byte";
  EXPECT_FALSE(watch.changed(vga, true));
  vga.window()[64000] = 9;
  // Byte 64000 lies past the shown area, so it is not watched.
  EXPECT_FALSE(watch.changed(vga, true)) << "past the shown bytes";
  vga.write8(0x3C8, 7);
  vga.write8(0x3C9, 1);
  vga.write8(0x3C9, 2);
  vga.write8(0x3C9, 3);
  // Writing DAC entry 7 directly through write8 bumps the colours the watch compares.
  EXPECT_TRUE(watch.changed(vga, true)) << "a colour changed";
  EXPECT_FALSE(watch.changed(vga, true));
}

class Screenshots : public ::testing::Test {
 protected:
  testing_support::TempDir temp_;
  // A reference into temp_; it is valid because temp_ is declared, and so constructed, first.
  const std::filesystem::path& dir_ = temp_.path();
};

TEST_F(Screenshots, NamesAreDatedAndNeverOverwrite) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  const auto first = screenshot_path(dir_, t);
  EXPECT_EQ(first, dir_ / "martelo-20240305-070809.png");
  std::ofstream(first) << "x";
  // While a name is taken, screenshot_path appends -2, then -3, rather than reusing it.
  const auto second = screenshot_path(dir_, t);
  EXPECT_EQ(second, dir_ / "martelo-20240305-070809-2.png");
  std::ofstream(second) << "x";
  EXPECT_EQ(screenshot_path(dir_, t), dir_ / "martelo-20240305-070809-3.png");
}

// Reads a big-endian 32-bit value, the byte order PNG uses for its header fields.
uint32_t png_u32(const std::vector<char>& bytes, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

TEST_F(Screenshots, TextModeIsSavedAtItsOwnSize) {
  pc::PortBus bus;
  pc::Vga vga(bus);
  vga.text().teletype('A');
  for (const bool graphics : {false, true}) {
    if (graphics) vga.set_mode(pc::Vga::kGraphicsMode);
    const auto file = dir_ / (graphics ? "g.png" : "t.png");
    std::string error;
    ASSERT_TRUE(save_screen_png(vga, file, error)) << error;
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 24u);
    // IHDR: width and height at bytes 16 and 20.
    EXPECT_EQ(png_u32(bytes, 16), graphics ? 320u : 720u);
    EXPECT_EQ(png_u32(bytes, 20), graphics ? 200u : 400u);
  }
  std::string error;
  // A folder that does not exist makes the save fail and fill error.
  EXPECT_FALSE(save_screen_png(vga, dir_ / "missing" / "x.png", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace frontend
