/*
 * Formats and ranks runners within a race. place_finishers sets each runner's place from finish
 * times, and standing_order reads those places to build the list order, so standing_order follows
 * only the places set by the latest call.
 */
#include "frontend/party/race_record.h"

#include <algorithm>

namespace party {

std::string runner_label(const RunnerRecord& runner) {
  return runner.name.empty() ? runner.key : runner.name + " (" + runner.key + ")";
}

// Every index in game_order must have finish_ms set, since it is dereferenced. Stable sort keeps
// game order on ties: game order [2,0], both at 4100 ms, gives runner 2 place 1 and runner 0 place
// 2.
void place_finishers(RaceRecord& race, const std::vector<int>& game_order) {
  std::vector<int> order = game_order;
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return *race.runners[a].finish_ms < *race.runners[b].finish_ms; });
  // Clear first so any runner missing from game_order ends at 0.
  for (RunnerRecord& r : race.runners) r.place = 0;
  for (std::size_t i = 0; i < order.size(); ++i) race.runners[order[i]].place = static_cast<int>(i) + 1;
}

std::vector<int> standing_order(const RaceRecord& race) {
  std::vector<int> order(race.runners.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const RunnerRecord& ra = race.runners[a];
    const RunnerRecord& rb = race.runners[b];
    // Finishers come before non-finishers.
    if ((ra.place != 0) != (rb.place != 0)) return ra.place != 0;
    if (ra.place != 0) return ra.place < rb.place;
    // Equal hits fall through; stable sort keeps player order.
    return ra.hits_ms.size() > rb.hits_ms.size();
  });
  return order;
}

}  // namespace party
