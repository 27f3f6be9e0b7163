#include "title.h"

#include <cstddef>
#include <string_view>

#include "font.h"
#include "palette.h"
#include "rng.h"
#include "runner.h"
#include "track.h"

namespace artgen {

namespace {

constexpr int kHorizon = 112;  // the top of the stands
constexpr int kTrackTop = 136;

// 4 x 4 ordered dither threshold, 0..15.
int bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return m[y & 3][x & 3];
}

// A vertical blend through a ramp: `pos16` is the position in 1/16ths of a
// shade, dithered between the two nearest shades.
uint8_t dithered(Ramp ramp, int pos16, int x, int y) {
  const int shade = pos16 / 16 + ((pos16 % 16) > bayer(x, y) ? 1 : 0);
  return ramp[shade];
}

void draw_sky(Canvas& c, Rng& rng) {
  for (int y = 0; y < kHorizon; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      if (y < 56) {
        c.set(x, y, dithered(pal::kNight, y * 16 * (pal::kNight.count - 1) / 56, x, y));
      } else {
        c.set(x, y, dithered(pal::kSunset, (y - 56) * 16 * (pal::kSunset.count - 1) / (kHorizon - 56),
                             x, y));
      }
    }
  for (int i = 0; i < 60; ++i) {  // stars, only in the dark part
    const int x = rng.below(kScreenWidth);
    const int y = rng.below(40);
    c.set(x, y, pal::kGrey[10 + rng.below(6)]);
  }
}

void draw_stadium(Canvas& c, Rng& rng) {
  // The stands rise towards the sides: a dark mass with a lit crowd.
  for (int x = 0; x < kScreenWidth; ++x) {
    const int d = x < kScreenWidth / 2 ? kScreenWidth / 2 - x : x - kScreenWidth / 2;
    const int top = kHorizon - d / 8;
    for (int y = top; y < kTrackTop - 6; ++y) c.set(x, y, pal::kConcrete[(y - top) % 4 == 0 ? 2 : 1]);
  }
  for (int y = kHorizon - 18; y < kTrackTop - 8; y += 3)
    for (int x = rng.below(3); x < kScreenWidth; x += 2 + rng.below(3)) {
      if (c.at(x, y) != pal::kConcrete[1] && c.at(x, y) != pal::kConcrete[2]) continue;
      if (rng.below(4) == 0) continue;
      c.set(x, y, pal::kCrowd[rng.below(pal::kCrowd.count)]);
      if (y > 0 && rng.below(3) == 0) c.set(x, y - 1, pal::kSkin[3]);
    }
  // Floodlight towers with their lamp banks.
  for (int tower : {18, kScreenWidth - 26}) {
    c.fill_rect(tower + 3, 30, tower + 5, kTrackTop - 6, pal::kConcrete[0]);
    c.fill_rect(tower - 2, 22, tower + 10, 31, pal::kConcrete[0]);
    for (int ly = 23; ly < 30; ly += 3)
      for (int lx = tower - 1; lx < tower + 9; lx += 3) c.fill_rect(lx, ly, lx + 2, ly + 2, pal::kGold[15]);
  }
  // Boards along the track edge.
  c.fill_rect(0, kTrackTop - 6, kScreenWidth, kTrackTop - 2, pal::kRed[4]);
  for (int x = 0; x < kScreenWidth; x += 40) c.fill_rect(x, kTrackTop - 6, x + 1, kTrackTop - 2, pal::kGrey[2]);
  c.fill_rect(0, kTrackTop - 2, kScreenWidth, kTrackTop, pal::kGrass[5]);
}

void draw_track_band(Canvas& c, Rng& rng) {
  for (int y = kTrackTop; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const int grain = rng.below(8);
      c.set(x, y, pal::kTerracotta[5 + (grain == 0 ? -1 : grain == 1 ? 1 : 0)]);
    }
  for (int y = kTrackTop; y < kScreenHeight; y += 16) c.fill_rect(0, y, kScreenWidth, y + 1, pal::kWhite);
}

// The big name: stroke letters, slanted forward, with a drop shadow, a dark
// rim and a gold body lit from above.
void draw_name(Canvas& c, std::string_view name) {
  constexpr int kUnit = 6 * kSub;   // one grid step
  constexpr int kPen = 4 * kSub + 8;   // half the stroke width
  constexpr int kAdvance = 6 * kUnit + kUnit / 2;
  constexpr int kTop = 16;
  const int width = static_cast<int>(name.size()) * kAdvance - 2 * kUnit - kUnit / 2;
  const int left = (kScreenWidth * kSub - width) / 2 - 2 * kSub;
  auto point = [&](int letter, GridPoint g, int dx, int dy) {
    const int y = kTop * kSub + kPen + g.y * kUnit;
    const int slant = (6 - g.y) * kUnit / 4;
    return Point{left + kPen + letter * kAdvance + g.x * kUnit + slant + dx, y + dy};
  };
  auto pass = [&](int dx, int dy, int pen, uint8_t colour) {
    for (size_t i = 0; i < name.size(); ++i)
      for (const Stroke& s : stroke_glyph(name[i]))
        for (size_t k = 0; k + 1 < s.size(); ++k)
          c.capsule(point(static_cast<int>(i), s[k], dx, dy),
                    point(static_cast<int>(i), s[k + 1], dx, dy), pen, colour);
  };
  pass(4 * kSub, 4 * kSub, kPen + 2 * kSub, pal::kNight[0]);  // shadow
  pass(0, 0, kPen + 2 * kSub, pal::kGold[0]);                  // rim
  // The body: draw it in one marker colour, then shade it by height.
  constexpr uint8_t kMarker = pal::kTransparent;
  pass(0, 0, kPen, kMarker);
  const int body_top = kTop;
  const int body_bottom = kTop + (6 * kUnit + 2 * kPen) / kSub;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y) == kMarker) {
        const int pos = (y - body_top) * 16 * (pal::kGold.count - 3) / (body_bottom - body_top);
        c.set(x, y, dithered(pal::kGold, 16 * (pal::kGold.count - 1) - pos - 8, x, y));
      }
  pass(-kSub, -kSub, kSub / 2, pal::kGold[15]);  // a glint along the strokes
}

void draw_caption(Canvas& c, std::string_view text, int y, int scale, uint8_t ink) {
  const int x = (kScreenWidth - small_text_width(text, scale)) / 2;
  draw_small_text(c, text, x + scale, y + scale, scale, pal::kGrey[0]);
  draw_small_text(c, text, x, y, scale, ink);
}

}  // namespace

Canvas draw_title() {
  Canvas c(kScreenWidth, kScreenHeight, pal::kBlack);
  Rng rng(0x5EED7171u);
  draw_sky(c, rng);
  draw_stadium(c, rng);
  draw_track_band(c, rng);
  draw_name(c, "MARTELO");
  draw_caption(c, "ONE KEY EACH - UP TO 20 RUNNERS", 68, 1, pal::kGrey[15]);

  // Three runners at twice the game's size, mid-race.
  const Canvas a = draw_runner(RunnerPicture::kRun2, 2);
  const Canvas b = draw_runner(RunnerPicture::kRun1, 2);
  const Canvas d = draw_runner(RunnerPicture::kRun3, 2);
  c.blit(a, 200, 74, pal::kTransparent);
  c.blit(b, 128, 82, pal::kTransparent);
  c.blit(d, 56, 90, pal::kTransparent);

  c.fill_rect(0, 183, kScreenWidth, kScreenHeight, pal::kGrey[0]);
  c.fill_rect(0, 183, kScreenWidth, 184, pal::kGold[4]);
  draw_caption(c, "PRESS A KEY", 185, 2, pal::kGold[13]);
  return c;
}

}  // namespace artgen
