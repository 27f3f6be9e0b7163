/*
 * Follows the game's race. On each keyboard visit, each mode set and the end of a run,
 * read_race_view copies the game's race state into a scratch RaceView, which is published to
 * view() and the listeners only when it differs. Graphics mode is the Race phase; any other mode
 * is Setup before graphics has been seen in this run and Over after. run_starting resets this. The
 * title callback fires the first time graphics mode is seen in a run.
 */
#include "frontend/session/race_watch.h"

#include "game/race/race.h"
#include "pc/machine.h"

namespace frontend {

void read_race_view(RacePhase phase, const pc::Keyboard& keyboard, RaceView& view) {
  view.phase = phase;
  view.distance = race::DISTANCE;
  view.runner_width = race::tx;
  view.runner_height = race::ty;
  view.lane_overlap = race::CHEVAUCHEMENT_Y;
  view.players.clear();
  // Mid-setup, or a count the setup refused: no players to show.
  const int count = race::nbjoueurglob;
  // A count outside 0 to kMaxPlayers leaves the players empty.
  if (count < 0 || count > race::kMaxPlayers) return;
  const race::joueur* players = race::joueurs();
  for (int i = 0; i < count; ++i) {
    PlayerView p;
    p.key = static_cast<uint8_t>(players[i].touche);
    p.typed_extended = keyboard.typed_extended(p.key);
    p.place = players[i].fini;
    // The game counts one past the distance once it has placed a finisher.
    p.hits = p.place != 0 ? players[i].curpos - 1 : players[i].curpos;
    view.players.push_back(p);
  }
}

RaceWatch::RaceWatch(pc::Machine& machine) : machine_(machine), view_(std::make_shared<const RaceView>()) {
  machine_.keyboard.on_visit([this] {
    const int mode = machine_.vga.mode();
    // at_title_ makes title_ run at most once per run, until run_starting clears it.
    if (mode == pc::Vga::kGraphicsMode && !at_title_) {
      at_title_ = true;
      if (title_) title_();
    }
    look(phase_for_mode(mode));
  });
}

// Unhooks the visit callback, so the keyboard no longer calls into this watch.
RaceWatch::~RaceWatch() { machine_.keyboard.on_visit(nullptr); }

void RaceWatch::run_starting() {
  raced_ = false;
  at_title_ = false;
  scratch_ = RaceView{};
  // Published without comparing, so the listeners see the fresh empty view.
  publish();
}

void RaceWatch::mode_set(int new_mode) { look(phase_for_mode(new_mode)); }

void RaceWatch::run_ended() { look(RacePhase::Over); }

std::shared_ptr<const RaceView> RaceWatch::view() const {
  std::lock_guard lock(mutex_);
  return view_;
}

void RaceWatch::on_view(std::function<void(const RaceView&)> listener) { listeners_.push_back(std::move(listener)); }

RacePhase RaceWatch::phase_for_mode(int mode) {
  if (mode == pc::Vga::kGraphicsMode) {
    // raced_ stays set until run_starting, so a later text mode reads as Over.
    raced_ = true;
    return RacePhase::Race;
  }
  return raced_ ? RacePhase::Over : RacePhase::Setup;
}

void RaceWatch::look(RacePhase phase) {
  read_race_view(phase, machine_.keyboard, scratch_);
  // Only the game's thread writes the view: it is read here unlocked.
  if (scratch_ != *view_) publish();
}

void RaceWatch::publish() {
  auto fresh = std::make_shared<const RaceView>(scratch_);
  {
    std::lock_guard lock(mutex_);
    view_ = fresh;
  }
  for (const auto& listener : listeners_) listener(*fresh);
}

}  // namespace frontend
