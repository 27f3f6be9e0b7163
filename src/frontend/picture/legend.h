// Who is who during a race: each lane's key, beside the picture and level
// with its runner, and each player's place once they finish. The game draws
// every runner alike (a runner is told from the others only by its lane), so
// the frontends show this in a strip of their own outside the game's
// picture: the window beside it, the terminal in its spare columns.
//
// Player i's runner is drawn from picture row (runner height - overlap) x i,
// runner height rows tall, on the 200-row picture; the strip has the
// picture's height, so a label sits at its runner's middle, scaled. Where
// lanes are closer than a line of text (20 players: 6 picture rows apart)
// the labels take turns in side-by-side columns so that none overlaps.
#pragma once

#include <string>
#include <vector>

#include "frontend/picture/screen_picture.h"

namespace frontend {

// One player's lane as the legend shows it.
struct LegendLane {
  std::string key;  // as printed on the key, UTF-8
  int place = 0;    // finishing place, 0 while running
  friend bool operator==(const LegendLane&, const LegendLane&) = default;
};

// How the game stacked the runners.
struct LaneGeometry {
  int runner_height = 0;  // rows of a runner picture
  int overlap = 0;        // rows by which adjacent lanes overlap
  friend bool operator==(const LaneGeometry&, const LaneGeometry&) = default;
};

constexpr int kPictureRows = 200;

// The first picture row of player `player`'s runner, as the game draws it.
int lane_top(int player, const LaneGeometry& geometry);

// "1st", "2nd", "3rd", "4th" ... "11th", "12th", "13th" ... "21st".
std::string place_text(int place);

// A label: `text` in code page 437, the key's characters first.
struct LegendLabel {
  int player = 0;
  int x = 0;  // top left, in the strip's units
  int y = 0;
  std::string text;
  int key_length = 0;  // characters of `text` that name the key; the rest is the place
  friend bool operator==(const LegendLabel&, const LegendLabel&) = default;
};

// One character's size in the strip's units (pixels for the window: 8 x 16
// times a scale; cells for the terminal: 1 x 1).
struct LegendCell {
  int width = 1;
  int height = 1;
};

struct LegendLayout {
  int columns = 0;
  LegendCell cell;
  std::vector<LegendLabel> labels;
};

// The labels of `lanes` in a strip `width` x `height` units beside the
// picture (the strip's height is the picture's).
LegendLayout layout_legend(const std::vector<LegendLane>& lanes, const LaneGeometry& geometry, int width,
                           int height, LegendCell cell);

// The glyph enlargement for a strip `height` pixels high: the 8 x 16 font
// once up to 2 x 480 rows, then twice, and so on.
int legend_glyph_scale(int height);

// Draws a window's strip (`width` x `height` pixels, black) with the PC's
// 8 x 16 font enlarged `layout.cell.width / 8` times: keys in white, places
// in yellow.
void render_legend(const LegendLayout& layout, int width, int height, Pixel* out);

}  // namespace frontend
