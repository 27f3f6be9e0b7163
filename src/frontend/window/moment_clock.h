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
  Countdown,  // the title picture with 3, 2, 1 over it, then GO! over the race
  Winner,     // the race's last picture with the winner's banner
  Results,    // the game's table with the results' panel beside it
  Replay,     // the session's replay frames with their clock
  Podium,     // the end of the night, over the whole window
};

constexpr int64_t kWinnerShownUs = 3'000'000;
// The session goes from its GO to the race at once; the window shows GO!
// over the race's first moments this long (keys count meanwhile).
constexpr int64_t kGoShownUs = 800'000;

class MomentClock {
 public:
  // What to show at `now_us` for `view`, the game's screen being in text
  // mode (`text_mode`) or not.
  Moment update(const PartyView& view, bool text_mode, int64_t now_us);

  // The winner's banner is up: keys are not the game's nor the session's.
  bool holds_keys() const { return shown_ == Moment::Winner; }
  // When the banner gives way, while it is up (the window wakes then).
  std::optional<int64_t> banner_ends_us() const;
  // When the window must look again though the view stays: the banner's or
  // GO!'s end.
  std::optional<int64_t> wake_us() const;
  // The banner's picture and winner, kept from when it was first seen (the
  // session may have moved on since).
  const std::shared_ptr<const StillFrame>& banner_picture() const { return banner_picture_; }
  const PartyPlayer& banner_winner() const { return banner_winner_; }
  int banner_race() const { return banner_race_; }

 private:
  Moment shown_ = Moment::Game;
  PartyStage stage_ = PartyStage::Off;  // the session's, at the last update
  int64_t go_since_us_ = -1;            // the race began after a countdown
  int banner_race_ = 0;                 // the race whose banner was shown, or is
  int64_t banner_since_us_ = -1;
  std::shared_ptr<const StillFrame> banner_picture_;
  PartyPlayer banner_winner_;
};

// The results' panel has something to show.
bool has_results(const PartyView& view);

}  // namespace frontend
