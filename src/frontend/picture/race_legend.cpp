#include "frontend/picture/race_legend.h"

#include "frontend/keys/key_names.h"
#include "game/race/race.h"
#include "pc/machine.h"

namespace frontend {

bool RaceLegend::refresh(const pc::Machine& machine) {
  const int players = race::nbjoueurglob;
  const LaneGeometry geometry{race::ty, race::CHEVAUCHEMENT_Y};
  const bool racing = machine.vga.mode() == pc::Vga::kGraphicsMode && players > 0 &&
                      players <= race::kMaxPlayers && geometry.runner_height > 0;
  if (!racing) {
    // Between races: the next race names its keys afresh.
    const bool changed = !lanes_.empty();
    lanes_.clear();
    named_.clear();
    return changed;
  }
  std::vector<LegendLane> lanes(static_cast<std::size_t>(players));
  named_.resize(lanes.size(), false);
  const race::joueur* joueurs = race::joueurs();
  for (int i = 0; i < players; ++i) {
    LegendLane& lane = lanes[static_cast<std::size_t>(i)];
    const auto code = static_cast<uint8_t>(joueurs[i].touche);
    if (named_[i] && static_cast<std::size_t>(i) < lanes_.size()) {
      lane.key = lanes_[static_cast<std::size_t>(i)].key;
    } else {
      const auto extended = machine.keyboard.typed_extended(code);
      lane.key = key_name(pc::KeyCode::of(code, extended.value_or(false)));
      named_[i] = extended.has_value();
    }
    lane.place = joueurs[i].fini;
  }
  const bool changed = lanes != lanes_ || geometry != geometry_;
  lanes_ = std::move(lanes);
  geometry_ = geometry;
  return changed;
}

}  // namespace frontend
