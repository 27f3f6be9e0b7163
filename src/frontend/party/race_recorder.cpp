/*
 * Follows a race from the codes the keyboard reports as taken, timing each with the machine clock.
 * The phase moves BeforeTitle, Racing, Over: the first code in graphics mode starts the race from
 * the game's player table, and later codes become hits or Esc. State read from other threads
 * (phase, record) is copied under mutex_, and disagreement_with_game checks the finished record
 * against the game's own counters.
 */
#include "frontend/party/race_recorder.h"

#include "frontend/keys/key_names.h"
#include "game/race/race.h"
#include "pc/machine.h"

namespace party {

RaceRecorder::RaceRecorder(pc::Machine& machine) : machine_(machine) {
  machine_.keyboard.on_key_taken([this](uint8_t code) { on_key_taken(code); });
}

RaceRecorder::~RaceRecorder() { machine_.keyboard.on_key_taken(nullptr); }

RaceRecorder::Phase RaceRecorder::phase() const {
  std::lock_guard lock(mutex_);
  return phase_;
}

RaceRecord RaceRecorder::record() const {
  std::lock_guard lock(mutex_);
  return race_;
}

// The learnt key forms (form_, typed_after_zero_) are not reset, so keys typed at an earlier setup
// stay known.
void RaceRecorder::start_over() {
  std::lock_guard lock(mutex_);
  phase_ = Phase::BeforeTitle;
  race_ = RaceRecord{};
  finish_order_.clear();
  named_.clear();
  race_after_zero_ = false;
}

void RaceRecorder::on_key_taken(uint8_t code) {
  const int64_t now_us = machine_.clock.now_us();
  // How the key was typed: after an extended key's 0 comes its scan code.
  const Form form = typed_after_zero_ ? Form::Extended : Form::Plain;
  // A 0 arms the prefix only when not itself the second byte: 0,0 reads as extended code 0 and
  // disarms.
  typed_after_zero_ = !typed_after_zero_ && code == 0;
  // A lone 0 is only a prefix and teaches no form.
  if (code != 0 || form == Form::Extended) form_[code] = form;

  std::lock_guard lock(mutex_);
  switch (phase_) {
    case Phase::BeforeTitle:
      // Codes before this (the setup's answers) only teach key forms.
      if (machine_.vga.mode() == pc::Vga::kGraphicsMode) start_race(now_us);
      break;
    case Phase::Racing:
      // Like the race loop, a 0 is swallowed and the next code is used, whatever it is.
      if (race_after_zero_ || code != 0) {
        race_after_zero_ = false;
        use_code(code, form, now_us);
      } else {
        race_after_zero_ = true;
      }
      break;
    case Phase::Over:
      break;
  }
}

void RaceRecorder::start_race(int64_t now_us) {
  title_us_ = now_us;
  phase_ = Phase::Racing;
  race_ = RaceRecord{};
  race_.distance = race::DISTANCE;
  const race::joueur* players = race::joueurs();
  for (int i = 0; i < race::nbjoueurglob; ++i) {
    RunnerRecord r;
    r.code = static_cast<uint8_t>(players[i].touche);
    race_.runners.push_back(r);
    // A key typed at the setup is known by how it was typed; one from the
    // saved setup, by its first hit.
    named_.push_back(form_[r.code] != Form::Unknown);
    race_.runners.back().extended = form_[r.code] == Form::Extended;
  }
  // Runners whose form is still unknown get their name again on their first hit.
  name_keys_locked();
  // With no player the race loop stops in its first pass.
  if (race_.runners.empty()) {
    race_.complete = true;
    phase_ = Phase::Over;
  }
}

void RaceRecorder::use_code(uint8_t code, Form form, int64_t now_us) {
  if (code == race::kEsc) {
    race_.escaped = true;
    race_.complete = true;
    phase_ = Phase::Over;
    return;
  }
  // Truncated from microseconds since the title key: 2,104,999 µs gives 2104 ms.
  const int64_t ms = (now_us - title_us_) / 1000;
  for (std::size_t i = 0; i < race_.runners.size(); ++i) {
    RunnerRecord& r = race_.runners[i];
    // Every unfinished runner sharing the key gets the hit.
    if (r.code != code || r.finish_ms) continue;
    if (!named_[i]) {
      r.extended = form == Form::Extended;
      named_[i] = true;
      r.key = key_name(r.code, r.extended);
    }
    r.hits_ms.push_back(ms);
    // Runners finishing on the same code join finish_order_ in player index order.
    if (static_cast<int>(r.hits_ms.size()) == race_.distance) {
      r.finish_ms = ms;
      finish_order_.push_back(static_cast<int>(i));
    }
  }
  // Places are recomputed on each code; every index in finish_order_ has finish_ms.
  place_finishers(race_, finish_order_);
  if (finish_order_.size() == race_.runners.size()) {
    race_.complete = true;
    phase_ = Phase::Over;
  }
}

void RaceRecorder::name_keys_locked() {
  for (RunnerRecord& r : race_.runners) r.key = key_name(r.code, r.extended);
}

std::string RaceRecorder::disagreement_with_game() const {
  std::lock_guard lock(mutex_);
  const race::joueur* players = race::joueurs();
  // Per-player comparison pairs by index, so a count mismatch is reported alone.
  if (static_cast<int>(race_.runners.size()) != race::nbjoueurglob) {
    return "the record has " + std::to_string(race_.runners.size()) + " players, the game " +
           std::to_string(race::nbjoueurglob);
  }
  std::string differences;
  for (std::size_t i = 0; i < race_.runners.size(); ++i) {
    const RunnerRecord& r = race_.runners[i];
    const race::joueur& j = players[i];
    // The game counts one past the distance once it has placed a finisher.
    const int game_hits = j.fini != 0 ? j.curpos - 1 : j.curpos;
    if (static_cast<int>(r.hits_ms.size()) != game_hits || r.place != j.fini) {
      differences += "player " + std::to_string(i + 1) + ": recorded " + std::to_string(r.hits_ms.size()) +
                     " hits, place " + std::to_string(r.place) + "; the game counted " + std::to_string(game_hits) +
                     " hits, place " + std::to_string(j.fini) + "\n";
    }
  }
  return differences;
}

}  // namespace party
