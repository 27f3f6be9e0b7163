// Shows an instant replay's pictures to the frontends: stage Replay on the
// party's view, each picture with its race clock, at a quarter of real time
// on the session's clock (the host's in real time; a virtual clock moves on
// with the replay, so a key script's keys come at their times). Any key
// ends it early, and is taken: it does nothing else. Then the view is as it
// was (the results, their picture and prompt).
#pragma once

#include <vector>

#include "frontend/session/instant_replay.h"
#include "frontend/session/party_watch.h"

namespace pc {
class Clock;
class Keyboard;
}  // namespace pc

namespace frontend {

// Real time per unit of race time.
constexpr int kReplaySlowdown = 4;
// How long the last picture stays, in real time, before the results.
constexpr int64_t kReplayHoldUs = 1'500'000;
// What the keys do while it plays.
constexpr char kReplayPrompt[] = "Any key: back to the results";

// Plays `frames` (nothing when there are none). Returns on the calling
// thread when they are over, a key was pressed or the keyboard was switched
// off (the window closed: its next read ends the run).
void play_replay(const std::vector<ReplayFrame>& frames, pc::Clock& clock, pc::Keyboard& keyboard, PartyWatch& watch);

}  // namespace frontend
