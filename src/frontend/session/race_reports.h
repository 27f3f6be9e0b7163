// The party around the game, the same in every frontend: each race
// recorded to the millisecond as it runs; after it, the photo finish and
// the sitting's standings (for the frontends to show beside the game's
// table, and on the console's copy after the game's words, never on the
// game's screen), the history appended and the race's chart drawn.
#pragma once

#include <filesystem>
#include <optional>

#include "frontend/party/race_recorder.h"
#include "frontend/party/roster.h"
#include "frontend/party/sitting.h"
#include "frontend/session/options.h"
#include "frontend/session/race_watch.h"
#include "pc/machine.h"

namespace frontend {

// The history file the options ask for: --record's, else none with
// --no-record or for a key script's races (replays on a virtual clock, not
// races anybody ran), else the user's data folder's (none without a home).
std::optional<std::filesystem::path> history_file(const Options& options);

class RaceReports {
 public:
  // The recorder follows the race through `race`'s views; the charts are
  // drawn by `draw_chart` (see party::Sitting).
  RaceReports(const Options& options, pc::Machine& machine, RaceWatch& race, party::ChartWriter draw_chart);

  // Before each run of the game.
  void race_starting();
  // After it: a race the game ran to its end is reported on the console's
  // copy and returned; files that could not be written are told to the host
  // (the machine's host report: standard error, and the window's own line).
  struct Ended {
    party::RaceRecord race;
    party::RaceReport report;
  };
  std::optional<Ended> race_ended();
  const party::Sitting& sitting() const { return sitting_; }
  // The last race the sitting took (as race sitting().races()), if any.
  const std::optional<party::RaceRecord>& last_race() const { return last_race_; }
  // The history file, if races are recorded.
  const std::optional<std::filesystem::path>& history() const { return history_; }
  // False once a race's history or chart could not be written.
  bool all_saved() const { return all_saved_; }
  // A party's players: the records name each runner by the guest whose key
  // it had (name, colour, id), from the next race on. Null: keys only.
  void set_party(const party::Roster* roster) { roster_ = roster; }

 private:
  pc::Machine& machine_;
  const party::Roster* roster_ = nullptr;
  party::RaceRecorder recorder_;
  std::optional<std::filesystem::path> history_;
  party::Sitting sitting_;
  std::optional<party::RaceRecord> last_race_;
  bool all_saved_ = true;
};

}  // namespace frontend
