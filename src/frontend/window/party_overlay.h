// What the window draws over the game's picture in a party: the lobby's
// cards, the tags over the runners, the moments between races. Composed
// again, all of it, whenever the party's view, the race's view (for the
// tags) or the picture's size on the screen changes; each stage has its own
// drawing function (party_scenes.h). The game's picture underneath is never
// touched.
#pragma once

#include <memory>
#include <optional>

#include "frontend/view/party_view.h"
#include "frontend/view/race_view.h"
#include "frontend/window/canvas.h"
#include "frontend/window/join_card.h"

namespace frontend {

class PartyOverlay {
 public:
  // Takes the latest views and the picture's size on the screen; true when
  // the overlay's pixels (or whether there are any) changed.
  bool update(const std::shared_ptr<const PartyView>& party, const RaceView& race, Size size);
  // Something to blend over the picture.
  bool shown() const { return shown_; }
  // The phones' join card, for the lobby to show.
  void set_join_card(JoinCard card) { join_card_ = std::move(card); }
  const Canvas& canvas() const { return canvas_; }

 private:
  std::shared_ptr<const PartyView> party_;
  RaceView race_;
  Size size_;
  Canvas canvas_;
  std::optional<JoinCard> join_card_;
  bool shown_ = false;
};

// Draws the overlay of `party` (and `race`, for the tags) on `canvas`, which
// is transparent and the picture's size; false when the stage has nothing
// to draw over the picture.
bool compose_party_overlay(const PartyView& party, const RaceView& race, Canvas& canvas,
                           const JoinCard* join_card = nullptr);

}  // namespace frontend
