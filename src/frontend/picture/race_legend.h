// The legend's lanes, read from the running game as a resident program
// could: the player count, each player's key and finishing place, and how
// the runners are stacked, straight from the game's globals, read only.
// The keys are named by how they were typed (the keyboard remembers an
// extended key's scan code apart from the character of the same byte); a
// key from the saved setup, never typed yet, is named as a character until
// its first press tells.
//
// Called from a frontend's own thread while the game runs: the game's
// globals are plain bytes and words, read as they stand, and the legend
// follows them at its next look.
#pragma once

#include <vector>

#include "frontend/picture/legend.h"

namespace pc {
class Machine;
}

namespace frontend {

class RaceLegend {
 public:
  // Looks at the game again. True when what the legend shows changed.
  bool refresh(const pc::Machine& machine);

  // Empty when no race is on the screen (text mode, or no players).
  const std::vector<LegendLane>& lanes() const { return lanes_; }
  const LaneGeometry& geometry() const { return geometry_; }

 private:
  std::vector<LegendLane> lanes_;
  std::vector<bool> named_;  // the key's name is known from how it was typed
  LaneGeometry geometry_;
};

}  // namespace frontend
