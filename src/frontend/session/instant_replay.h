// The instant replay: a race run again from its record, on a PC of its own.
//
// The same game runs a second time, headless, on a virtual clock: the setup
// typed as the party typed it, the title key at race time 0 and every hit
// at its millisecond. So the replay is the race: its pictures are the
// game's own, drawn by the same code from the same keys. Pictures of the
// VGA are taken at a fixed step of race time over the race's last seconds,
// and the picture the race ended on.
//
// The replay's PC has no sound card, writes no file and says nothing on the
// console. It runs on the calling thread, where the game's globals are free
// (the race it replays has returned; the next run resets them again).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/party/race_record.h"
#include "frontend/party/roster.h"
#include "frontend/view/party_view.h"

namespace frontend {

// What a race needs to be run again.
struct ReplayRace {
  std::vector<std::string> game_args;  // the program's name, then its arguments
  std::filesystem::path data_dir;      // the game's pictures
  std::vector<party::PartyKey> setup;  // the answers typed to the game's setup
  party::RaceRecord race;
};

// The answers the party typed to the game's setup for `race`'s runners (see
// party::setup_answers): no old setup, the count, each runner's key, not
// saved.
std::vector<party::PartyKey> replay_setup(const party::RaceRecord& race);

struct ReplayFrame {
  int64_t race_ms = 0;  // from the title key
  std::shared_ptr<const StillFrame> picture;
  std::vector<int> hits;  // each runner's, in game order, as the picture shows them
};

// Each runner's hits in `race` up to `race_ms` (from the title key), in
// game order: the race's view at that millisecond.
std::vector<int> hits_at(const party::RaceRecord& race, int64_t race_ms);

struct ReplayShots {
  int64_t span_ms = 3000;  // how far back from the last hit
  int64_t step_ms = 20;    // race time between two pictures (80 ms shown)
};

// Runs `race` again and returns its pictures over the last `shots.span_ms`
// before the last hit, every `shots.step_ms` of race time, then the picture
// the race ended on (at the last hit's time). A picture that did not change
// since the one before is the same object. Empty when there is nothing to
// replay (no hit, a race that did not end) or the game could not run it.
std::vector<ReplayFrame> run_instant_replay(const ReplayRace& race, ReplayShots shots = {});

}  // namespace frontend
