/*
 * Routes each party stage to its drawing function and keeps the composed overlay, redrawing it
 * only when something it depends on has changed. update compares the view pointer, the size and,
 * during a race or replay, the race view with what it last drew; on any change it clears the
 * canvas and composes again, and reports a change when the overlay is shown now or was shown
 * before.
 */
#include "frontend/window/party_overlay.h"

#include "frontend/window/party_scenes.h"

namespace frontend {

bool compose_party_overlay(const PartyView& party, const RaceView& race, Canvas& canvas, const JoinCard* join_card) {
  switch (party.stage) {
    case PartyStage::Off:
    case PartyStage::Setup:
      return false;
    case PartyStage::Lobby:
      return draw_lobby(party, join_card, canvas);
    case PartyStage::Countdown:
      return draw_countdown(party, canvas);
    case PartyStage::Race:
      return draw_tags(party, race, canvas);
    case PartyStage::Winner:
      return draw_winner(party, canvas);
    case PartyStage::Results:
      return draw_results(party, canvas);
    case PartyStage::Replay:
      return draw_replay(party, race, canvas);
    case PartyStage::Podium:
      return draw_podium(party, canvas);
  }
  return false;
}

bool PartyOverlay::update(const std::shared_ptr<const PartyView>& party, const RaceView& race, Size size) {
  // The race's view matters to the tags alone (over the race or its replay).
  const bool racing = party && (party->stage == PartyStage::Race || party->stage == PartyStage::Replay);
  const bool same_race = !racing || race == race_;
  // The party view is compared by pointer, so a new view object with equal contents still redraws.
  if (party == party_ && size == size_ && same_race) return false;
  const bool was_shown = shown_;
  party_ = party;
  size_ = size;
  if (racing) race_ = race;
  canvas_.reset(size);
  shown_ = party && size.w > 0 && size.h > 0 &&
           compose_party_overlay(*party, race, canvas_, join_card_ ? &*join_card_ : nullptr);
  return shown_ || was_shown;
}

}  // namespace frontend
