#include "frontend/session/instant_replay.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "frontend/party/setup_answers.h"
#include "frontend/session/party_moments.h"
#include "frontend/session/race_watch.h"
#include "frontend/session/session.h"
#include "pc/clock.h"
#include "pc/exit_status.h"
#include "pc/machine.h"

namespace frontend {

namespace {

constexpr uint8_t kEsc = 27;

// One key press of the race, at its millisecond from the title key.
struct Press {
  int64_t ms = 0;
  int rank = 0;  // among presses of the same millisecond: lower first
  pc::KeyCode key;
};

// Every press of the race in the order the game took them. The record
// keeps each runner's hits apart; presses of one millisecond are put in the
// order of their runners' places, so that those who finished on it finish
// in the order the game gave them (a runner who did not finish comes after,
// in player order). Runners sharing a key share its presses: the first one's
// are typed.
std::vector<Press> presses_of(const party::RaceRecord& race) {
  const int runners = static_cast<int>(race.runners.size());
  std::vector<Press> presses;
  for (int i = 0; i < runners; ++i) {
    const party::RunnerRecord& r = race.runners[i];
    const bool shared = std::any_of(race.runners.begin(), race.runners.begin() + i,
                                    [&r](const party::RunnerRecord& before) { return before.code == r.code; });
    if (shared) continue;
    const int rank = r.place > 0 ? r.place : runners + 1 + i;
    for (const int64_t ms : r.hits_ms) presses.push_back({ms, rank, pc::KeyCode::of(r.code, r.extended)});
  }
  std::stable_sort(presses.begin(), presses.end(),
                   [](const Press& a, const Press& b) { return a.ms != b.ms ? a.ms < b.ms : a.rank < b.rank; });
  return presses;
}

// Types the race into the replay's keyboard: the title key at the game's
// first wait in graphics mode, then each press at its millisecond, moving
// the virtual clock on to the next press or the next picture, whichever
// comes first, so that a picture shows the race after every press up to
// its time. A race that Esc stopped gets its Esc after the last press.
class ReplayFeed final : public pc::KeyFeed {
 public:
  ReplayFeed(std::vector<Press> presses, bool escaped, pc::VirtualClock& clock, const pc::Vga& vga, ReplayShots shots,
             std::function<void(int64_t race_ms)> shoot)
      : presses_(std::move(presses)),
        escaped_(escaped),
        clock_(clock),
        vga_(vga),
        step_ms_(shots.step_ms),
        shoot_(std::move(shoot)) {
    end_ms_ = presses_.empty() ? 0 : presses_.back().ms;
    next_shot_ms_ = std::max<int64_t>(0, end_ms_ - shots.span_ms);
  }

  void on_empty(pc::Keyboard& keyboard, bool waiting) override {
    if (!title_typed_) {
      // Every setup answer was queued at the start: a wait before the
      // title's is the setup asking again, and the record does not fit.
      if (!waiting || vga_.mode() != pc::Vga::kGraphicsMode) {
        keyboard.close_input();
        return;
      }
      title_us_ = clock_.now_us();
      title_typed_ = true;
      keyboard.push(party::kTitleKey.key_code());
      return;
    }
    const int64_t now_ms = (clock_.now_us() - title_us_) / 1000;
    if (next_shot_ms_ <= now_ms && next_shot_ms_ < end_ms_) {
      shoot_(next_shot_ms_);
      next_shot_ms_ += step_ms_;
    }
    int64_t next_ms = std::numeric_limits<int64_t>::max();
    if (next_press_ < presses_.size()) {
      next_ms = presses_[next_press_].ms;
    } else if (escaped_ && !esc_typed_) {
      esc_typed_ = true;
      keyboard.push(pc::KeyCode::character(kEsc));
      return;
    }
    if (next_shot_ms_ < end_ms_) next_ms = std::min(next_ms, next_shot_ms_);
    if (next_ms == std::numeric_limits<int64_t>::max()) {
      keyboard.close_input();  // the race should have ended: the game runs out of keys
      return;
    }
    clock_.advance_to_us(title_us_ + next_ms * 1000);
    while (next_press_ < presses_.size() && presses_[next_press_].ms <= next_ms) {
      keyboard.push(presses_[next_press_++].key);
    }
  }

 private:
  std::vector<Press> presses_;
  bool escaped_;
  pc::VirtualClock& clock_;
  const pc::Vga& vga_;
  int64_t step_ms_;
  std::function<void(int64_t)> shoot_;
  int64_t end_ms_ = 0;
  int64_t next_shot_ms_ = 0;
  std::size_t next_press_ = 0;
  bool title_typed_ = false;
  bool esc_typed_ = false;
  int64_t title_us_ = 0;
};

// Whether the game counted, in the replay, what the record says of the
// race: each runner's key, hits and place.
bool same_race(const RaceView& game, const party::RaceRecord& race) {
  if (game.players.size() != race.runners.size()) return false;
  for (std::size_t i = 0; i < race.runners.size(); ++i) {
    const PlayerView& p = game.players[i];
    const party::RunnerRecord& r = race.runners[i];
    if (p.key != r.code || p.hits != static_cast<int>(r.hits_ms.size()) || p.place != r.place) return false;
  }
  return true;
}

bool replayable(const party::RaceRecord& race) {
  if (!race.complete || race.runners.empty()) return false;
  return std::any_of(race.runners.begin(), race.runners.end(),
                     [](const party::RunnerRecord& r) { return !r.hits_ms.empty(); });
}

}  // namespace

std::vector<party::PartyKey> replay_setup(const party::RaceRecord& race) {
  std::vector<party::Guest> guests;
  for (const party::RunnerRecord& r : race.runners) {
    party::Guest guest;
    guest.key = {r.code, r.extended};
    guests.push_back(guest);
  }
  return party::setup_answers(guests, false);
}

std::vector<int> hits_at(const party::RaceRecord& race, int64_t race_ms) {
  std::vector<int> hits;
  hits.reserve(race.runners.size());
  for (const party::RunnerRecord& r : race.runners) {
    // Hits are kept in time order.
    const auto end = std::upper_bound(r.hits_ms.begin(), r.hits_ms.end(), race_ms);
    hits.push_back(static_cast<int>(end - r.hits_ms.begin()));
  }
  return hits;
}

std::vector<ReplayFrame> run_instant_replay(const ReplayRace& replay, ReplayShots shots) {
  if (!replayable(replay.race) || shots.step_ms <= 0 || shots.span_ms < 0) return {};

  pc::VirtualClock clock;
  pc::Machine machine(clock);
  machine.files.set_data_dir(replay.data_dir);
  machine.files.set_read_only(true);
  machine.console.set_mirror(nullptr);
  machine.host_report.set_sink([](const std::string&) {});
  machine.environment.set("ULTRASND", std::nullopt);

  std::vector<ReplayFrame> frames;
  const auto keep = [&frames, &replay](int64_t race_ms, std::shared_ptr<const StillFrame> still) {
    if (!frames.empty() && *frames.back().picture == *still) still = frames.back().picture;
    frames.push_back({race_ms, std::move(still), hits_at(replay.race, race_ms)});
  };
  const std::vector<Press> presses = presses_of(replay.race);
  ReplayFeed feed(presses, replay.race.escaped, clock, machine.vga, shots,
                  [&](int64_t race_ms) { keep(race_ms, still_frame(machine.vga)); });
  // The picture the race ended on, as the game leaves graphics mode.
  bool ended = false;
  machine.vga.on_mode_set([&](int old_mode, int new_mode) {
    if (old_mode != pc::Vga::kGraphicsMode || new_mode == pc::Vga::kGraphicsMode || ended) return;
    ended = true;
    keep(presses.back().ms, still_frame(machine.vga));
  });
  for (const party::PartyKey& key : replay.setup) machine.keyboard.push(key.key_code());
  machine.keyboard.set_feed(&feed);

  const int status = run_game(machine, replay.game_args);
  machine.keyboard.set_feed(nullptr);
  machine.vga.on_mode_set(nullptr);

  RaceView game;
  read_race_view(RacePhase::Over, machine.keyboard, game);
  if (status != pc::exit_status::kOk || !ended || !same_race(game, replay.race)) return {};
  return frames;
}

}  // namespace frontend
