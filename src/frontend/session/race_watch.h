// The one reader of the game's globals for the frontends: takes a RaceView
// on the game's thread whenever the game comes to the keyboard (it has then
// answered every key it took, and nothing changes until it goes on), and
// when the session says (a mode set, the run's start and end), and
// publishes it for any thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "frontend/view/race_view.h"

namespace pc {
class Keyboard;
class Machine;
}  // namespace pc

namespace frontend {

// The game's race as it stands, in `phase`: the only place that reads the
// game's player records, with the one bounds check of their count.
void read_race_view(RacePhase phase, const pc::Keyboard& keyboard, RaceView& view);

class RaceWatch {
 public:
  // Looks each time the game comes to `machine`'s keyboard, until destroyed.
  explicit RaceWatch(pc::Machine& machine);
  ~RaceWatch();
  RaceWatch(const RaceWatch&) = delete;
  RaceWatch& operator=(const RaceWatch&) = delete;

  // Game's thread. A run starts: the setup, with nobody yet (the game's
  // globals are still the last run's until it resets them).
  void run_starting();
  // The game sets video mode `new_mode` (before it changes).
  void mode_set(int new_mode);
  // The game has returned, or the machine stopped under it.
  void run_ended();

  // Any thread: the latest view (never null).
  std::shared_ptr<const RaceView> view() const;

  // Told on the game's thread of each view that differs from the one before.
  // Set before the game runs.
  void on_view(std::function<void(const RaceView&)> listener);

  // Told once a run, on the game's thread, when the game first comes to the
  // keyboard in graphics mode: its title is up and it waits for the key that
  // starts the race. Keys pushed here are the next it reads. Set before the
  // game runs.
  void on_title(std::function<void()> listener) { title_ = std::move(listener); }

 private:
  void look(RacePhase phase);
  void publish();
  RacePhase phase_for_mode(int mode);

  pc::Machine& machine_;
  bool raced_ = false;     // this run has been in graphics mode
  bool at_title_ = false;  // this run has come to the keyboard in graphics mode
  RaceView scratch_;       // game's thread: the next view, compared with the last
  mutable std::mutex mutex_;
  std::shared_ptr<const RaceView> view_;
  std::vector<std::function<void(const RaceView&)>> listeners_;
  std::function<void()> title_;
};

}  // namespace frontend
