// What the terminal shows around the race's half-block picture: each
// lane's colour, number, name (a party's) or key, and place in the spare
// columns right of it, level with its runner, in colours of its own that
// read on a light terminal as on a dark one; and under it the moment's words: the countdown's big
// 3, 2, 1, GO, the winner's banner in their colour, the replay's clock.
#pragma once

#include <string>
#include <vector>

#include "frontend/picture/legend.h"
#include "frontend/terminal/cell_grid.h"
#include "frontend/terminal/scene.h"
#include "frontend/view/party_view.h"
#include "frontend/view/race_view.h"

namespace frontend::terminal {

struct LaneLabel {
  int number = 0;
  std::string name;
  Pixel rgb = 0;
  int place = 0;
  friend bool operator==(const LaneLabel&, const LaneLabel&) = default;
};

// The lanes as the party names them: the race's places while it runs, the
// party's last places after it.
std::vector<LaneLabel> lane_labels(const PartyView& view, const RaceView& race);

// A plain sitting's lanes: each key with its number on the palette's colour
// for its place in the game's order.
std::vector<LaneLabel> key_labels(const std::vector<LegendLane>& lanes);

// The labels in the columns right of `picture` on a grid of its terminal's size.
void draw_lane_labels(CellGrid& grid, const std::vector<LaneLabel>& lanes, const LaneGeometry& geometry,
                      const CellLayout& picture);

// The rows kept under the picture for the moment's words, on a terminal
// `term_rows` high.
int moment_rows(Scene scene, const PartyView& view, int term_rows);

// The moment's words in the grid's last `rows` rows.
void draw_moment(CellGrid& grid, Scene scene, const PartyView& view, int rows);

}  // namespace frontend::terminal
