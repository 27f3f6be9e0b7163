#include "frontend/party/race_recorder.h"

#include "frontend/keys/key_names.h"
#include "pc/machine.h"

namespace party {

namespace {
constexpr uint8_t kEsc = 27;  // stops the race
}  // namespace

RaceRecorder::RaceRecorder(pc::Machine& machine) : machine_(machine) {
  machine_.keyboard.on_key_taken([this](uint8_t code, bool scan_code) { on_key_taken(code, scan_code); });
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

void RaceRecorder::start_over() {
  std::lock_guard lock(mutex_);
  phase_ = Phase::BeforeTitle;
  race_ = RaceRecord{};
  finish_order_.clear();
  named_.clear();
  race_after_zero_ = false;
}

void RaceRecorder::see(const frontend::RaceView& view) {
  std::lock_guard lock(mutex_);
  view_ = view;
}

void RaceRecorder::on_key_taken(uint8_t code, bool scan_code) {
  const int64_t now_us = machine_.clock.now_us();
  std::lock_guard lock(mutex_);
  switch (phase_) {
    case Phase::BeforeTitle:
      if (view_.phase == frontend::RacePhase::Race) start_race(now_us);
      break;
    case Phase::Racing:
      if (race_after_zero_ || code != 0) {
        race_after_zero_ = false;
        use_code(code, scan_code, now_us);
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
  race_.distance = view_.distance;
  for (const frontend::PlayerView& player : view_.players) {
    RunnerRecord r;
    r.code = player.key;
    race_.runners.push_back(r);
    // A key typed at the setup is known by how it was typed; one from the
    // saved setup, by its first hit.
    const auto extended = machine_.keyboard.typed_extended(r.code);
    named_.push_back(extended.has_value());
    race_.runners.back().extended = extended.value_or(false);
  }
  name_keys_locked();
  // With no player the race loop stops in its first pass.
  if (race_.runners.empty()) {
    race_.complete = true;
    phase_ = Phase::Over;
  }
}

void RaceRecorder::use_code(uint8_t code, bool scan_code, int64_t now_us) {
  if (code == kEsc) {
    race_.escaped = true;
    race_.complete = true;
    phase_ = Phase::Over;
    return;
  }
  const int64_t ms = (now_us - title_us_) / 1000;
  for (std::size_t i = 0; i < race_.runners.size(); ++i) {
    RunnerRecord& r = race_.runners[i];
    if (r.code != code || r.finish_ms) continue;
    if (!named_[i]) {
      r.extended = scan_code;
      named_[i] = true;
      r.key = frontend::key_name(pc::KeyCode::of(r.code, r.extended));
    }
    r.hits_ms.push_back(ms);
    if (static_cast<int>(r.hits_ms.size()) == race_.distance) {
      r.finish_ms = ms;
      finish_order_.push_back(static_cast<int>(i));
    }
  }
  place_finishers(race_, finish_order_);
  if (finish_order_.size() == race_.runners.size()) {
    race_.complete = true;
    phase_ = Phase::Over;
  }
}

void RaceRecorder::name_keys_locked() {
  for (RunnerRecord& r : race_.runners) r.key = frontend::key_name(pc::KeyCode::of(r.code, r.extended));
}

std::string RaceRecorder::disagreement_with_game() const {
  std::lock_guard lock(mutex_);
  const std::vector<frontend::PlayerView>& players = view_.players;
  if (race_.runners.size() != players.size()) {
    return "the record has " + std::to_string(race_.runners.size()) + " players, the game " +
           std::to_string(players.size());
  }
  std::string differences;
  for (std::size_t i = 0; i < race_.runners.size(); ++i) {
    const RunnerRecord& r = race_.runners[i];
    const frontend::PlayerView& p = players[i];
    if (static_cast<int>(r.hits_ms.size()) != p.hits || r.place != p.place) {
      differences += "player " + std::to_string(i + 1) + ": recorded " + std::to_string(r.hits_ms.size()) +
                     " hits, place " + std::to_string(r.place) + "; the game counted " + std::to_string(p.hits) +
                     " hits, place " + std::to_string(p.place) + "\n";
    }
  }
  return differences;
}

}  // namespace party
