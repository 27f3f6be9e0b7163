// The legend's lanes, from the race's view: the player count, each
// player's key and finishing place, and how the runners are stacked.
// The keys are named by how they were typed (the keyboard remembers an
// extended key's scan code apart from the character of the same byte); a
// key from the saved setup, never typed yet, is named as a character until
// its first press tells.
#pragma once

#include <vector>

#include "frontend/picture/legend.h"
#include "frontend/view/race_view.h"

namespace frontend {

class RaceLegend {
 public:
  // Takes the race's latest view. True when what the legend shows changed.
  bool refresh(const RaceView& view);

  // Empty when no race is on the screen (text mode, or no players).
  const std::vector<LegendLane>& lanes() const { return lanes_; }
  const LaneGeometry& geometry() const { return geometry_; }

 private:
  std::vector<LegendLane> lanes_;
  std::vector<bool> named_;  // the key's name is known from how it was typed
  LaneGeometry geometry_;
};

}  // namespace frontend
