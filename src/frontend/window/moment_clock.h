// Which of the party's moments the window shows, by the window's own clock.
// A won race's last picture stays up with the winner's banner for about
// three seconds from when the window first sees it, whatever the session
// does meanwhile (the game is never held back: its table is already on its
// screen underneath), and keys typed then go nowhere, so that the last
// mashes of a race cannot answer the results' prompt. Then the game's
// screen, with the results' panel beside its table once there is one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "frontend/view/party_view.h"

namespace frontend {

enum class Moment : uint8_t {
  Game,       // the game's screen alone
  Countdown,  // the title picture with 3, 2, 1, GO over it
  Winner,     // the race's last picture with the winner's banner
  Results,    // the game's table with the results' panel beside it
  Replay,     // the session's replay frames with their clock
  Podium,     // the end of the night, over the whole window
};

constexpr int64_t kWinnerShownUs = 3'000'000;

class MomentClock {
 public:
  // What to show at `now_us` for `view`, the game's screen being in text
  // mode (`text_mode`) or not.
  Moment update(const PartyView& view, bool text_mode, int64_t now_us);

  // The winner's banner is up: keys are not the game's nor the session's.
  bool holds_keys() const { return shown_ == Moment::Winner; }
  // When the banner gives way, while it is up (the window wakes then).
  std::optional<int64_t> banner_ends_us() const;
  // The banner's picture and winner, kept from when it was first seen (the
  // session may have moved on since).
  const std::shared_ptr<const StillFrame>& banner_picture() const { return banner_picture_; }
  const PartyPlayer& banner_winner() const { return banner_winner_; }
  int banner_race() const { return banner_race_; }

 private:
  Moment shown_ = Moment::Game;
  int banner_race_ = 0;  // the race whose banner was shown, or is
  int64_t banner_since_us_ = -1;
  std::shared_ptr<const StillFrame> banner_picture_;
  PartyPlayer banner_winner_;
};

// The results' panel has something to show.
bool has_results(const PartyView& view);

}  // namespace frontend
