/*
 * Paints the 320 x 200 race background in back-to-front order: tiered stands with a random crowd,
 * a row of boards, striped grass, a grainy red running surface with lane lines, then the start
 * line and the chequered finish with its flag post. Later steps overwrite earlier ones. One fixed
 * seed feeds every random choice in turn, so the picture repeats exactly, and reordering the calls
 * changes it. The start and finish columns come from the runner picture and its constants, not
 * from fixed numbers.
 */
#include "track.h"

#include <cstddef>

#include "font.h"
#include "palette.h"
#include "rng.h"
#include "runner.h"

namespace artgen {

namespace {

constexpr int kStandsBottom = 20;  // the crowd above, boards below
constexpr int kBoardsBottom = 27;

// In each 5-row tier, rows 0-1 take shade 3, rows 2-3 shade 4, and row 4 is the darker step, shade
// 1.
void draw_stands(Canvas& c, Rng& rng) {
  // Concrete tiers, each one a row of seated people.
  for (int y = 0; y < kStandsBottom; ++y)
    c.fill_rect(0, y, kScreenWidth, y + 1, pal::kConcrete[(y % 5 == 4) ? 1 : 3 + (y % 5) / 2]);
  for (int tier = 0; tier < 4; ++tier) {
    // Steps fall on rows 4, 9, 14 and 19; each person fills up to four rows above their step.
    const int base = tier * 5 + 4;  // the tier's step
    for (int x = rng.below(3); x < kScreenWidth - 1; x += 3 + rng.below(2)) {
      if (rng.below(9) == 0) continue;  // an empty seat
      const uint8_t shirt = pal::kCrowd[rng.below(pal::kCrowd.count)];
      const uint8_t skin = pal::kSkin[2 + rng.below(4)];
      c.fill_rect(x, base - 2, x + 2, base, shirt);
      c.set(x + rng.below(2), base - 3, skin);
      if (rng.below(6) == 0) c.set(x, base - 4, skin);  // an arm in the air
    }
  }
}

void draw_boards(Canvas& c) {
  struct Board {
    const char* text;
    uint8_t ground, ink;
  };
  const Board boards[] = {
      {"MARTELO", pal::kRed[5], pal::kWhite},     {"VGA", pal::kShirt[3], pal::kGold[13]},
      {"320X200", pal::kGold[11], pal::kGrey[1]},  {"GO!", pal::kGrass[5], pal::kWhite},
      {"MARTELO", pal::kRed[5], pal::kWhite},     {"256", pal::kOrange[6], pal::kGrey[1]},
      {"RUN", pal::kShirt[3], pal::kWhite},
  };
  const int count = static_cast<int>(sizeof boards / sizeof boards[0]);
  int x = 0;
  for (int i = 0; i < count; ++i) {
    // Dividing what is left by the boards still to come spreads the remainder, so 320 splits as
    // 45, 45, 46, 46, 46, 46, 46 and the last board ends exactly at the screen edge.
    const int w = (kScreenWidth - x) / (count - i);
    c.fill_rect(x, kStandsBottom, x + w, kBoardsBottom, boards[i].ground);
    c.fill_rect(x, kStandsBottom, x + 1, kBoardsBottom, pal::kGrey[3]);
    // The small font fills the board's 7 rows exactly.
    const int tw = small_text_width(boards[i].text, 1);
    draw_small_text(c, boards[i].text, x + (w - tw) / 2, kStandsBottom, 1, boards[i].ink);
    x += w;
  }
}

void draw_surface(Canvas& c, Rng& rng) {
  // Grass between the boards and the track, a little mown stripe pattern.
  for (int y = kBoardsBottom; y < kFirstLaneLine; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      c.set(x, y, pal::kGrass[((x / 12) % 2 ? 5 : 6) + (rng.below(5) == 0 ? -1 : 0)]);
  // The running surface: a red grain, slightly darker far away (up).
  for (int y = kFirstLaneLine; y < kScreenHeight; ++y) {
    // Base shade runs from 4 at row 32 to 4 + 167 * 3 / 168 = 6 at row 199.
    const int base = 4 + (y - kFirstLaneLine) * 3 / (kScreenHeight - kFirstLaneLine);
    for (int x = 0; x < kScreenWidth; ++x) {
      // One pixel in eight goes a shade lower and one a shade higher, so shades stay within 3..7.
      const int grain = rng.below(8);
      c.set(x, y, pal::kTerracotta[base + (grain == 0 ? -1 : grain == 1 ? 1 : 0)]);
    }
  }
  for (int row : lane_line_rows()) c.fill_rect(0, row, kScreenWidth, row + 1, pal::kWhite);
}

void draw_start(Canvas& c) {
  const int x = start_line_column();
  c.fill_rect(x, kFirstLaneLine, x + 2, kScreenHeight, pal::kWhite);
}

void draw_finish(Canvas& c) {
  const int x0 = finish_line_first_column();
  // Halving both offsets makes 2 x 2 checks, alternating by the parity of their sum.
  for (int y = kFirstLaneLine; y < kScreenHeight; ++y)
    for (int x = x0; x < x0 + kFinishWidth; ++x)
      c.set(x, y, ((x - x0) / 2 + (y - kFirstLaneLine) / 2) % 2 ? pal::kGrey[1] : pal::kWhite);
  // A post carrying a small chequered flag, up in front of the boards.
  const int post = x0 + kFinishWidth / 2 - 1;
  // The post runs from row 2 to the first lane line. Its flag is 10 by 8 and is clipped at the
  // screen edge.
  c.fill_rect(post, 2, post + 2, kFirstLaneLine, pal::kGrey[13]);
  c.fill_rect(post + 2, 2, post + 3, kFirstLaneLine, pal::kGrey[6]);
  for (int y = 2; y < 10; ++y)
    for (int x = post + 3; x < post + 13 && x < kScreenWidth; ++x)
      c.set(x, y, ((x - post - 3) / 2 + (y - 2) / 2) % 2 ? pal::kGrey[1] : pal::kWhite);
}

}  // namespace

std::vector<int> lane_line_rows() {
  std::vector<int> rows;
  // This yields rows 32, 53, 74, 95, 116, 137, 158 and 179, eight lines; 200 falls off screen.
  for (int y = kFirstLaneLine; y < kScreenHeight; y += kLanePitch) rows.push_back(y);
  return rows;
}

int finish_line_first_column() {
  return kScreenWidth - kRunnerWidth + kRunnerBodyColumn - kFinishWidth / 2;
}

int start_line_column() {
  const Canvas start = draw_runner(RunnerPicture::kRun1);
  int front = 0;
  for (int y = 0; y < start.height(); ++y)
    for (int x = 0; x < start.width(); ++x)
      if (start.at(x, y) != pal::kTransparent && x > front) front = x;
  // This is one past the rightmost opaque column of the start pose; a fully transparent picture
  // would give 1.
  return front + 1;
}

Canvas draw_track() {
  Canvas c(kScreenWidth, kScreenHeight, pal::kBlack);
  Rng rng(0x7A3C0001u);
  draw_stands(c, rng);
  draw_boards(c);
  draw_surface(c, rng);
  draw_start(c);
  // The finish goes last so its post stands in front of the boards and stands.
  draw_finish(c);
  return c;
}

}  // namespace artgen
