// A party's countdown on the game's title: 3, 2, 1, GO a second apart on
// the machine's clock (so a key script's run is the same every time), then
// the title's key pressed for the host. What was typed meanwhile is thrown
// away: it neither counts as a hit nor starts the race early.
#pragma once

#include "frontend/session/party_watch.h"

namespace pc {
class Machine;
}

namespace frontend {

// How long each step of the countdown stays up.
constexpr int64_t kCountdownStepMs = 1000;

// On the game's thread, while the game waits for the title's key. Publishes
// stage Countdown with 3, 2, 1 and 0 (GO), then stage Race once the key is
// in. A machine switched off meanwhile ends it early, with no key: the
// game's read then stops the run.
void run_countdown(pc::Machine& machine, PartyWatch& watch);

}  // namespace frontend
