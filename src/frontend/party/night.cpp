/*
 * Gathers the counted races of a sitting for the podium. add() records each runner once, matched
 * by player number or, for player 0, by key, refreshing the name and colour it last raced with,
 * and keeps the fastest winning time and the smallest gap between first and second. fastest_race()
 * and closest_finish() turn those two moments into text, and podium() puts each standings row
 * under the name and colour add() recorded.
 */
#include "frontend/party/night.h"

#include <algorithm>

#include "frontend/party/results_text.h"

namespace party {

namespace {

std::string name_of(const RunnerRecord& runner) { return runner.name.empty() ? runner.key : runner.name; }

// A place counts only with a finish time, so a runner placed but without finish_ms is never taken
// as winner or runner-up.
const RunnerRecord* placed(const RaceRecord& race, int place) {
  for (const RunnerRecord& r : race.runners) {
    if (r.place == place && r.finish_ms) return &r;
  }
  return nullptr;
}

}  // namespace

void Night::add(const RaceRecord& race, int race_number) {
  for (std::size_t i = 0; i < race.runners.size(); ++i) {
    const RunnerRecord& r = race.runners[i];
    auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) {
      return r.player != 0 ? s.player == r.player : s.player == 0 && s.key == r.key;
    });
    if (it == seen_.end()) {
      // A new runner takes the palette colour of its lane in the first race it is seen in,
      // replaced below whenever the record carries its own colour.
      seen_.push_back(Seen{r.player, r.key, {}, palette_colour(static_cast<int>(i))});
      it = seen_.end() - 1;
    }
    it->key = r.key;
    it->name = name_of(r);
    if (r.colour) it->colour = *r.colour;
  }

  const RunnerRecord* first = placed(race, 1);
  if (first == nullptr) return;
  // Strict "<" keeps the earlier race on a tie: 2104 ms in race 3 and again in race 5 leaves race
  // 3.
  if (!fastest_ || *first->finish_ms < fastest_->ms) {
    fastest_ = Moment{race_number, *first->finish_ms, name_of(*first), {}};
  }
  const RunnerRecord* second = placed(race, 2);
  if (second == nullptr) return;
  // The second's time less the winner's, e.g. 10504 - 10500 = 4 ms; ties again keep the earlier
  // race.
  const int64_t gap = *second->finish_ms - *first->finish_ms;
  if (!closest_ || gap < closest_->ms) closest_ = Moment{race_number, gap, name_of(*first), name_of(*second)};
}

std::string Night::fastest_race() const {
  if (!fastest_) return {};
  return "race " + std::to_string(fastest_->race) + ": " + seconds_text(fastest_->ms) + ", " + fastest_->first;
}

std::string Night::closest_finish() const {
  if (!closest_) return {};
  return "race " + std::to_string(closest_->race) + ": " + seconds_text(closest_->ms) + " between " + closest_->first +
         " and " + closest_->second;
}

std::vector<PodiumRow> Night::podium(const Standings& standings) const {
  std::vector<PodiumRow> rows;
  for (const Standing& s : standings.table()) {
    // Places count from 1 in table order, with the key and the palette colour of that position
    // used unless a matching seen runner supplies a name and colour.
    PodiumRow row{static_cast<int>(rows.size()) + 1, s.key, palette_colour(static_cast<int>(rows.size())), s.points};
    for (const Seen& seen : seen_) {
      const bool same = s.player != 0 ? seen.player == s.player : seen.player == 0 && seen.key == s.key;
      if (!same) continue;
      row.name = seen.name;
      row.colour = seen.colour;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace party
