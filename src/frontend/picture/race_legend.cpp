/*
 * Keeps the legend's lanes in step with the race view and reports whether they changed, so the
 * frontend redraws the legend only then. Outside a race it holds no lanes. During a race each
 * key's name is fixed once it is known how the key was typed.
 */
#include "frontend/picture/race_legend.h"

#include "frontend/keys/key_names.h"

namespace frontend {

bool RaceLegend::refresh(const RaceView& view) {
  const LaneGeometry geometry{view.runner_height, view.lane_overlap};
  const bool racing = view.phase == RacePhase::Race && !view.players.empty() && geometry.runner_height > 0;
  // A view outside the race phase, one with no players, or one with a runner height of zero all
  // count as no race.
  if (!racing) {
    // Between races: the next race names its keys afresh.
    const bool changed = !lanes_.empty();
    lanes_.clear();
    named_.clear();
    return changed;
  }
  std::vector<LegendLane> lanes(view.players.size());
  named_.resize(lanes.size(), false);
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    const PlayerView& player = view.players[i];
    LegendLane& lane = lanes[i];
    // A name known from typing is kept for the rest of the race; until then it is rebuilt on each
    // refresh, as a character while typed_extended is empty.
    if (named_[i] && i < lanes_.size()) {
      lane.key = lanes_[i].key;
    } else {
      lane.key = key_name(pc::KeyCode::of(player.key, player.typed_extended.value_or(false)));
      named_[i] = player.typed_extended.has_value();
    }
    lane.place = player.place;
  }
  // The geometry is compared as well, since new stacking moves the labels even when the lanes are
  // unchanged.
  const bool changed = lanes != lanes_ || geometry != geometry_;
  lanes_ = std::move(lanes);
  geometry_ = geometry;
  return changed;
}

}  // namespace frontend
