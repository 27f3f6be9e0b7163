/*
 * Adds up points over a sitting's races and ranks the players. add matches each runner to a
 * standing by party id, or by key when the runner has none, and appends newcomers, so
 * by_first_race_ stays in order of first appearance. table sorts a copy of it with a stable sort,
 * so players tied on everything keep that order.
 */
#include "frontend/party/standings.h"

#include <algorithm>

namespace party {

int points_for_place(int place) {
  // The index is place - 1: place 3 gives 6, while place 0 or 9 gives 0.
  static constexpr int kPoints[] = {10, 8, 6, 5, 4, 3, 2, 1};
  return place >= 1 && place <= 8 ? kPoints[place - 1] : 0;
}

void Standings::add(const RaceRecord& race) {
  ++races_;
  for (const RunnerRecord& r : race.runners) {
    auto it = std::find_if(by_first_race_.begin(), by_first_race_.end(), [&](const Standing& s) {
      // A runner with a party id matches only that id; a runner without one matches only a
      // standing that also has no id and the same key.
      return r.player != 0 ? s.player == r.player : s.player == 0 && s.key == r.key;
    });
    if (it == by_first_race_.end()) {
      by_first_race_.push_back(Standing{r.key, {}, r.player, 0, 0, {}});
      it = by_first_race_.end() - 1;
    }
    // A player renamed, or on another key, is listed as they are now.
    it->key = r.key;
    it->label = runner_label(r);
    it->points += points_for_place(r.place);
    it->races += 1;
    if (r.place > 0) {
      // places_won grows to the largest place seen, zero-filled: a 5th place on an empty vector
      // gives size 5 with [4] == 1.
      if (it->places_won.size() < static_cast<std::size_t>(r.place)) it->places_won.resize(r.place, 0);
      it->places_won[r.place - 1] += 1;
    }
  }
}

std::vector<Standing> Standings::table() const {
  std::vector<Standing> table = by_first_race_;
  std::stable_sort(table.begin(), table.end(), [](const Standing& a, const Standing& b) {
    if (a.points != b.points) return a.points > b.points;
    // Counts are compared place by place, a missing entry counting as 0, so more first places win
    // before second places are looked at.
    const std::size_t n = std::max(a.places_won.size(), b.places_won.size());
    for (std::size_t p = 0; p < n; ++p) {
      const int ca = p < a.places_won.size() ? a.places_won[p] : 0;
      const int cb = p < b.places_won.size() ? b.places_won[p] : 0;
      if (ca != cb) return ca > cb;
    }
    return false;
  });
  return table;
}

}  // namespace party
