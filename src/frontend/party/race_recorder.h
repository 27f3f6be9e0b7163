// Records a race as the game runs it, to the millisecond, from outside the
// game.
//
// The one seam: the keyboard tells the recorder of every code the game
// takes and how it was typed (Keyboard::on_key_taken), on the game's thread, and the recorder
// reads the machine's clock at that moment (the clock the game reads, so a
// key script gives the same record every run). Of the game it knows only the
// race's views (see RaceView), handed to it on the game's thread: the
// players' keys, their number and the distance when the race starts, the
// game's own counts at the end. It then counts as the race loop counts:
// - the title key is the first code taken in graphics mode; the race clock
//   starts there;
// - in the race, a code 0 is followed by the code that is used (an extended
//   key's scan code); Esc stops the race; any other code is a hit for every
//   runner with that key who has not finished (players may share a key);
// - a runner finishes on the hit that reaches the distance; the race ends
//   when all have.
// The game's behaviour and output do not change: nothing is written back.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/party/race_record.h"
#include "frontend/view/race_view.h"

namespace pc {
class Machine;
}

namespace party {

class RaceRecorder {
 public:
  enum class Phase { BeforeTitle, Racing, Over };

  // Listens to `machine`'s keyboard from now until destroyed.
  explicit RaceRecorder(pc::Machine& machine);
  ~RaceRecorder();
  RaceRecorder(const RaceRecorder&) = delete;
  RaceRecorder& operator=(const RaceRecorder&) = delete;

  Phase phase() const;
  // The record so far (complete once the phase is Over). Any thread.
  RaceRecord record() const;
  // Forgets the race, for the next run of the game on the same machine.
  void start_over();
  // The race's latest view, on the game's thread.
  void see(const frontend::RaceView& view);

  // Compares the record with the game's own account of the race it has
  // just run (hits and places of every player, in the last view seen);
  // empty when they agree, else what differs.
  std::string disagreement_with_game() const;

 private:
  void on_key_taken(uint8_t code, bool scan_code);
  void start_race(int64_t now_us);
  void use_code(uint8_t code, bool scan_code, int64_t now_us);
  void name_keys_locked();

  pc::Machine& machine_;
  mutable std::mutex mutex_;
  Phase phase_ = Phase::BeforeTitle;
  frontend::RaceView view_;  // the latest seen
  RaceRecord race_;
  std::vector<int> finish_order_;  // runner indices, in the game's order
  std::vector<bool> named_;        // the runner's key form is known
  int64_t title_us_ = 0;
  bool race_after_zero_ = false;  // the race loop read a 0: the next code is used
};

}  // namespace party
