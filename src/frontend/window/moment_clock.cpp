#include "frontend/window/moment_clock.h"

namespace frontend {

namespace {

// The session has a won race's picture for the window: at the Winner stage,
// or with the results when the window came too late for that stage.
bool winner_due(const PartyView& view) {
  if (view.stage != PartyStage::Winner && view.stage != PartyStage::Results) return false;
  return view.picture != nullptr && view.winner && *view.winner >= 0 &&
         *view.winner < static_cast<int>(view.players.size());
}

}  // namespace

bool has_results(const PartyView& view) {
  return !view.photo_finish.empty() || !view.standings.empty() || !view.prompt.empty();
}

Moment MomentClock::update(const PartyView& view, bool text_mode, int64_t now_us) {
  if (winner_due(view)) {
    if (view.race_number != banner_race_) {
      banner_race_ = view.race_number;
      banner_since_us_ = now_us;
      banner_picture_ = view.picture;
    }
    // Taken again each time: the results add the winner's time.
    banner_winner_ = view.players[static_cast<std::size_t>(*view.winner)];
  }
  if (view.stage == PartyStage::Race && stage_ == PartyStage::Countdown) go_since_us_ = now_us;
  if (view.stage != PartyStage::Race) go_since_us_ = -1;
  stage_ = view.stage;
  const bool banner_up = banner_since_us_ >= 0 && now_us - banner_since_us_ < kWinnerShownUs;
  switch (view.stage) {
    case PartyStage::Countdown:
      shown_ = Moment::Countdown;
      break;
    case PartyStage::Winner:
    case PartyStage::Results:
      if (banner_up && view.race_number == banner_race_) {
        shown_ = Moment::Winner;
      } else {
        shown_ = text_mode && has_results(view) ? Moment::Results : Moment::Game;
      }
      break;
    case PartyStage::Replay:
      shown_ = view.picture != nullptr ? Moment::Replay : Moment::Game;
      break;
    case PartyStage::Podium:
      shown_ = Moment::Podium;
      break;
    case PartyStage::Race:
      shown_ = go_since_us_ >= 0 && now_us - go_since_us_ < kGoShownUs ? Moment::Countdown : Moment::Game;
      break;
    default:
      // A plain sitting's results, or a key script's: the panel all the same.
      shown_ = view.stage == PartyStage::Off && text_mode && has_results(view) ? Moment::Results : Moment::Game;
      break;
  }
  if (shown_ != Moment::Winner) banner_since_us_ = -1;
  return shown_;
}

std::optional<int64_t> MomentClock::wake_us() const {
  if (shown_ == Moment::Countdown && go_since_us_ >= 0) return go_since_us_ + kGoShownUs;
  return banner_ends_us();
}

std::optional<int64_t> MomentClock::banner_ends_us() const {
  if (shown_ != Moment::Winner) return std::nullopt;
  return banner_since_us_ + kWinnerShownUs;
}

}  // namespace frontend
