// The instant replay's run: the game started again on a PC of its own, its
// setup typed, a 20-player race of 100 hits each (2,000 presses, lanes
// overlapping by 38 rows) typed at its milliseconds, and the pictures of its
// last 3 seconds taken every 10 ms of race time. The host waits this long
// between pressing R and the first picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "frontend/session/instant_replay.h"

namespace {

constexpr int kHits = 100;

// Player i presses every 125 ms (8 a second), 5 ms after player i - 1;
// the first finishes first.
party::RaceRecord mashing_race(int players) {
  party::RaceRecord race;
  race.distance = kHits;
  race.complete = true;
  for (int i = 0; i < players; ++i) {
    party::RunnerRecord r;
    r.code = static_cast<uint8_t>('a' + i);
    for (int k = 0; k < kHits; ++k) r.hits_ms.push_back(100 + 125 * k + 5 * i);
    r.finish_ms = r.hits_ms.back();
    race.runners.push_back(r);
  }
  std::vector<int> order(players);
  std::iota(order.begin(), order.end(), 0);
  party::place_finishers(race, order);
  return race;
}

void BM_InstantReplay(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const party::RaceRecord race = mashing_race(players);
  const frontend::ReplayRace replay{{"martelo", std::to_string(kHits)},
                                    MARTELO_DATA_DIR,
                                    frontend::replay_setup(race),
                                    race};
  std::size_t frames = 0;
  std::size_t pictures = 0;
  for (auto _ : state) {
    const std::vector<frontend::ReplayFrame> shown = frontend::run_instant_replay(replay);
    if (shown.empty()) {
      state.SkipWithError("the replay did not run");
      return;
    }
    frames = shown.size();
    pictures = 1;
    for (std::size_t i = 1; i < shown.size(); ++i) pictures += shown[i].picture != shown[i - 1].picture;
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["pictures"] = static_cast<double>(pictures);
  state.counters["players"] = players;
}
BENCHMARK(BM_InstantReplay)->Arg(1)->Arg(20)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
