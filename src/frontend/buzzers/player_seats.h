// Which player each phone is: told once a race, when the race's view first
// shows the title (the setup has given out the keys by then), and again for
// the next race of the sitting.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "frontend/view/race_view.h"

namespace frontend::buzzers {

class PlayerSeats {
 public:
  // `assign` gets the players' keys in player order (see
  // PhoneBuzzers::assign_players).
  explicit PlayerSeats(std::function<void(const std::vector<uint8_t>& keys)> assign) : assign_(std::move(assign)) {}

  // Each view, on the game's thread.
  void see(const RaceView& view) {
    const bool was_racing = racing_;
    racing_ = view.phase == RacePhase::Race;
    if (racing_ && !was_racing) assign_(player_keys(view));
  }

 private:
  std::function<void(const std::vector<uint8_t>&)> assign_;
  bool racing_ = false;
};

}  // namespace frontend::buzzers
