// Key to video window, on the real clock: the game runs on its own thread as
// under every frontend, polling the keyboard (an empty poll waits up to a
// short yield for a key, and a push wakes it); this thread pushes a player's
// key at a random moment and watches the video window until the moved runner
// stands there in full, drawn over the track as the race draws it. The
// figures are the median, the 99th percentile and the worst of the delays.
//
// Presses come every 0.2 to 2 ms (a party mashing), or, in the "quiet"
// runs, every 300 to 450 ms, after the keyboard has gone quiet and an empty
// poll yields longer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "frontend/session/session.h"
#include "pc/clock.h"
#include "pc/gf1.h"
#include "pc/machine.h"
#include "race_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDistance = 250;  // every hit moves a runner; no one finishes
constexpr int kPresses = 400;       // at most 200 hits a player
constexpr int kQuietPresses = 20;
constexpr uint8_t kEsc = 27;

// Watches until the rows [first, first + count) of the video window hold
// `expected`'s; false after `limit`. It yields between looks: a watcher that
// spins without yielding can hold the core the game's thread was woken on
// for a whole time slice, and would measure the host's scheduler.
bool wait_for_rows(const pc::Vga& vga, const std::vector<uint8_t>& expected, int first, int count,
                   Clock::duration limit) {
  const std::size_t offset = static_cast<std::size_t>(first) * pc::Vga::kWidth;
  const std::size_t size = static_cast<std::size_t>(count) * pc::Vga::kWidth;
  const auto until = Clock::now() + limit;
  while (std::memcmp(vga.window() + offset, expected.data() + offset, size) != 0) {
    if (Clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

void BM_KeyToWindow(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const bool quiet = state.range(1) != 0;
  const bench::RaceLayout layout(players, kDistance);
  if (!layout.ok()) {
    state.SkipWithError("the race's pictures have not been generated");
    return;
  }
  bench::SetupDir setup(players);
  std::vector<double> delays_us;
  for (auto _ : state) {
    pc::RealClock clock;
    pc::Machine machine(clock);
    machine.console.set_mirror(nullptr);
    machine.files.set_data_dir(MARTELO_DATA_DIR);
    pc::Gf1 card(machine.bus, pc::Gf1Config{0x240, 1024});
    std::atomic<int> status{-1};
    std::thread game([&] { status = frontend::run_game(machine, {"martelo", std::to_string(kDistance)}); });
    machine.keyboard.push(pc::KeyCode::character('o'));  // "Run old setup": yes
    machine.keyboard.push(pc::KeyCode::character(' '));  // the title's key

    // The race has begun when the track and every runner at the start are on the screen.
    std::vector<int> hits(players, 0);
    std::vector<uint8_t> expected = layout.screen(hits);
    bool ok = wait_for_rows(machine.vga, expected, 0, pc::Vga::kHeight, std::chrono::seconds(10));

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause_us(quiet ? 300'000 : 200, quiet ? 450'000 : 2000);
    const int height = std::min(layout.runner_height(), pc::Vga::kHeight);
    const int presses = quiet ? kQuietPresses : std::min(kPresses, players * 200);
    for (int k = 0; ok && k < presses; ++k) {
      const int p = k % players;
      ++hits[p];
      expected = layout.screen(hits);
      const int top = layout.lane_top(p);
      // A random moment in the game's poll, as a person's press comes.
      std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
      const auto pushed = Clock::now();
      machine.keyboard.push(pc::KeyCode::character(bench::player_key(p)));
      ok = wait_for_rows(machine.vga, expected, top, std::min(height, pc::Vga::kHeight - top), std::chrono::seconds(1));
      delays_us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - pushed).count());
    }
    if (ok) {
      machine.keyboard.push(pc::KeyCode::character(kEsc));
    } else {
      machine.keyboard.power_off(1);  // wherever the game is, stop it
    }
    game.join();
    if (!ok || status != 0) {
      state.SkipWithError("the runner never showed where its hits put it");
      return;
    }
  }
  std::sort(delays_us.begin(), delays_us.end());
  const auto at = [&](double q) { return delays_us[static_cast<std::size_t>(q * (delays_us.size() - 1))]; };
  state.SetIterationTime(at(0.5) / 1e6);
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = delays_us.back();
}
BENCHMARK(BM_KeyToWindow)
    ->ArgNames({"players", "quiet"})
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({8, 0})
    ->Args({20, 0})
    ->Args({4, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
