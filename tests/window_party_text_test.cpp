// The window's own pixels over the picture: straight-alpha blending on a
// canvas that keeps the bounds of what it drew, and the party's words in a
// real font (Latin, Greek, Cyrillic), measured and cut to fit.
#include <gtest/gtest.h>

#include <string>

#include "frontend/window/canvas.h"
#include "frontend/window/party_text.h"

namespace {

using frontend::Canvas;
using frontend::Pixel;
using frontend::Rect;
using frontend::Size;
using frontend::TextStyle;

struct BlendCase {
  const char* name;
  Pixel under;
  Pixel colour;
  Pixel expected;
};

class CanvasBlend : public testing::TestWithParam<BlendCase> {};

TEST_P(CanvasBlend, StraightAlphaOver) {
  const BlendCase& c = GetParam();
  Canvas canvas({4, 4});
  if (c.under != 0) canvas.fill({1, 1, 1, 1}, c.under);
  canvas.blend(1, 1, c.colour);
  EXPECT_EQ(canvas.at(1, 1), c.expected) << std::hex << canvas.at(1, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasBlend,
                         testing::Values(BlendCase{"opaque_over_nothing", 0, 0xFF123456, 0xFF123456},
                                         BlendCase{"half_over_nothing_keeps_its_colour", 0, 0x80FF0000, 0x80FF0000},
                                         BlendCase{"half_white_over_opaque_black", 0xFF000000, 0x80FFFFFF, 0xFF808080},
                                         BlendCase{"transparent_changes_nothing", 0xFF0000FF, 0x00FFFFFF, 0xFF0000FF}),
                         [](const testing::TestParamInfo<BlendCase>& info) { return std::string(info.param.name); });

TEST(Canvas, KeepsTheBoundsOfWhatItDrewClippedToItself) {
  Canvas canvas({100, 50});
  EXPECT_EQ(canvas.used(), Rect{});
  canvas.fill({10, 20, 5, 5}, 0xFFFFFFFF);
  canvas.outline({90, 40, 30, 30}, 2, 0xFF00FF00);
  EXPECT_EQ(canvas.used(), (Rect{10, 20, 90, 30}));
  EXPECT_EQ(canvas.at(0, 0), 0u);
  canvas.reset({100, 50});
  EXPECT_EQ(canvas.used(), Rect{});
}

// The bounds of the pixels the text left, and how many.
struct Ink {
  Rect bounds;
  int count = 0;
};

Ink ink(const Canvas& canvas) {
  Ink result;
  int x0 = canvas.size().w, y0 = canvas.size().h, x1 = -1, y1 = -1;
  for (int y = 0; y < canvas.size().h; ++y) {
    for (int x = 0; x < canvas.size().w; ++x) {
      if ((canvas.at(x, y) >> 24) == 0) continue;
      ++result.count;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  }
  if (result.count > 0) result.bounds = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return result;
}

TEST(PartyText, TheRealFontIsFound) { EXPECT_TRUE(frontend::party_font_found()); }

class PartyTextScripts : public testing::TestWithParam<const char*> {};

// Each script's letters are drawn (not dropped or boxes of one size), as
// wide as measured and on the line's height.
TEST_P(PartyTextScripts, DrawsAsWideAsMeasured) {
  const TextStyle style{32, 0xFFFFFFFF, false};
  const std::string text = GetParam();
  Canvas canvas({600, 100});
  frontend::draw_text(canvas, text, 10, 20, style);
  const Ink drawn = ink(canvas);
  const int width = frontend::text_width(text, style);
  ASSERT_GT(drawn.count, 100);
  EXPECT_NEAR(drawn.bounds.w, width, style.px / 3);
  EXPECT_GE(drawn.bounds.x, 8);
  EXPECT_GE(drawn.bounds.y, 20);
  EXPECT_LE(drawn.bounds.y + drawn.bounds.h, 20 + frontend::line_height(style.px));
  EXPECT_GE(frontend::line_height(style.px), style.px);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PartyTextScripts, testing::Values("Zoé", "Ωμέγα", "Жанна", "Nº 20"));

TEST(PartyText, LargerIsWider) {
  EXPECT_GT(frontend::text_width("Zoé", {48}), frontend::text_width("Zoé", {24}));
  EXPECT_GT(frontend::text_width("Zoé", {24, 0xFFFFFFFF, true}), frontend::text_width("Zo", {24}));
}

TEST(PartyText, CutsAtACharacterWithAnEllipsisToFit) {
  const TextStyle style{28};
  EXPECT_EQ(frontend::fit_text("Жанна", 1000, style), "Жанна");
  const int room = frontend::text_width("Жан", style) + frontend::text_width("\u2026", style);
  const std::string cut = frontend::fit_text("Жанна Петровна", room, style);
  EXPECT_EQ(cut, "Жан\u2026");
  EXPECT_LE(frontend::text_width(cut, style), room);
}

}  // namespace

namespace {

struct PcTextCase {
  const char* text;
  int px;
  int scale;  // of the glyphs
  int width;  // 8 pixels a character, times the scale
};

class PcText : public testing::TestWithParam<PcTextCase> {};

// The stand-in when the font is missing: the PC's glyphs, enlarged to about
// the size asked, "?" for what code page 437 lacks.
TEST_P(PcText, GlyphsEnlargedToTheSize) {
  const PcTextCase& c = GetParam();
  EXPECT_EQ(frontend::pc_text_width(c.text, c.px), c.width);
  Canvas canvas({400, 100});
  frontend::draw_pc_text(canvas, c.text, 10, 20, {c.px, 0xFFFFFFFF, false});
  const Ink drawn = ink(canvas);
  ASSERT_GT(drawn.count, 0);
  EXPECT_GE(drawn.bounds.x, 10);
  EXPECT_LE(drawn.bounds.x + drawn.bounds.w, 10 + c.width);
  EXPECT_GE(drawn.bounds.y, 20);
  EXPECT_LE(drawn.bounds.y + drawn.bounds.h, 20 + 16 * c.scale);
  EXPECT_GT(drawn.bounds.h, 8 * c.scale);
}

INSTANTIATE_TEST_SUITE_P(Cases, PcText,
                         testing::Values(PcTextCase{"Bo", 16, 1, 16}, PcTextCase{"Bo", 32, 2, 32},
                                         PcTextCase{"Bo", 8, 1, 16}, PcTextCase{"Zo\xC3\xA9", 32, 2, 48},
                                         PcTextCase{"\xD0\x96\xD0\xB0", 32, 2, 32}));

}  // namespace
