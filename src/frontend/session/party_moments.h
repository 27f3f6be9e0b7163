// The moments of a party between the game's own screens: the picture a race
// ended on and its winner, and the lines that tell the moments to a
// frontend without pictures (the headless one).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "frontend/view/party_view.h"
#include "frontend/view/race_view.h"

namespace pc {
class Vga;
}

namespace frontend {

// What the VGA shows in graphics mode: its 320 x 200 pixels and its DAC.
std::shared_ptr<const StillFrame> still_frame(const pc::Vga& vga);

// The index, in the game's player order, of the runner the game placed
// first; nothing when nobody finished (a race stopped by Esc).
std::optional<int> winner_of(const RaceView& race);

// The line (ending in a newline) that tells what `now` shows of a moment
// that `before` did not: "3", "2", "1", "GO!", "Winner: Ana", "Replay from
// 5.902 s", "Replay ended at 8.902 s"; empty for anything else. The podium
// has its own text (podium_text).
std::string moment_line(const PartyView& before, const PartyView& now);

}  // namespace frontend
