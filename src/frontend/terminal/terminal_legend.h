// The legend in the terminal: each lane's key and each finisher's place in
// the spare columns right of the half-block picture, level with the
// runners (legend.h), white and yellow on a black strip of its own, so that
// it reads on a light terminal as on a dark one. Nothing when the terminal
// has no spare columns.
#pragma once

#include <string>
#include <vector>

#include "frontend/picture/legend.h"
#include "frontend/terminal/half_block.h"

namespace frontend::terminal {

class TerminalLegend {
 public:
  // The bytes that show `lanes` beside `picture` in a terminal `term_cols`
  // wide: empty when the terminal already shows them.
  std::string draw(const std::vector<LegendLane>& lanes, const LaneGeometry& geometry, const CellLayout& picture,
                   int term_cols);
  // The terminal was cleared: the next draw writes everything.
  void invalidate() { shown_.clear(); }

 private:
  std::string shown_;  // the bytes last written
};

}  // namespace frontend::terminal
