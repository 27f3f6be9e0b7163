/*
 * Builds what the frontends show between the game's screens: a copy of the VGA picture, the race's
 * winner, and lines comparing two party views. A countdown step, a winner, or a replay's start or
 * end is told only in the view where it first appears.
 */
#include "frontend/session/party_moments.h"

#include "frontend/party/results_text.h"
#include "pc/vga.h"

namespace frontend {

std::shared_ptr<const StillFrame> still_frame(const pc::Vga& vga) {
  auto frame = std::make_shared<StillFrame>();
  // Copies kShownSize bytes from the start of the VGA window, and the DAC with them.
  frame->pixels.assign(vga.window(), vga.window() + pc::Vga::kShownSize);
  frame->dac = vga.dac();
  return frame;
}

std::optional<int> winner_of(const RaceView& race) {
  for (std::size_t i = 0; i < race.players.size(); ++i) {
    // The first player with place 1 wins, counted in the game's player order.
    if (race.players[i].place == 1) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string moment_line(const PartyView& before, const PartyView& now) {
  if (now.stage == PartyStage::Countdown &&
      (before.stage != PartyStage::Countdown || before.countdown != now.countdown)) {
    // A countdown of 0 is told as "GO!".
    return now.countdown > 0 ? std::to_string(now.countdown) + "\n" : "GO!\n";
  }
  // The winner's index is checked against the players before their name is read.
  if (now.stage == PartyStage::Winner && before.stage != PartyStage::Winner && now.winner &&
      *now.winner < static_cast<int>(now.players.size())) {
    return "Winner: " + now.players[*now.winner].name + "\n";
  }
  if (now.stage == PartyStage::Replay && before.stage != PartyStage::Replay) {
    return "Replay from " + party::seconds_text(now.replay_clock_ms) + "\n";
  }
  if (before.stage == PartyStage::Replay && now.stage != PartyStage::Replay) {
    // The end is timed by the previous view's replay clock, since `now` has left Replay.
    return "Replay ended at " + party::seconds_text(before.replay_clock_ms) + "\n";
  }
  return {};
}

}  // namespace frontend
