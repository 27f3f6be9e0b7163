// The race track, 320 x 200: stands and boards at the top, then eight lanes
// of red running surface with white lines, a start line on the left and a
// chequered finish line on the right.
#pragma once

#include <vector>

#include "canvas.h"

namespace artgen {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

// Lane lines: the first at kFirstLaneLine, then every kLanePitch rows. The
// game stacks runners (44 - overlap) rows apart: 44 with up to 4 players, 20
// with 5 to 8. A 21-row lane pitch keeps every runner's feet inside a lane in
// both layouts (the nth of 8 falls 1 row further up its lane each time, the
// nth of 4 two rows further down every other lane), at least 4 rows from any
// line.
constexpr int kFirstLaneLine = 32;
constexpr int kLanePitch = 21;
std::vector<int> lane_line_rows();

// The finish line: 4 columns of 2 x 2 checks, centred on the column where a
// runner's body stands at the race distance (the runner's left edge is then
// at 320 - width).
constexpr int kFinishWidth = 4;
int finish_line_first_column();

// The start line: the first column clear of the start pose's front foot.
int start_line_column();

Canvas draw_track();

}  // namespace artgen
