// A scripted 20-player race on the virtual PC: how many race-loop passes
// run per second while every pass takes a key, and so what one key press
// costs from the keyboard queue to the runners redrawn in the video window.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "frontend/common/session.h"
#include "frontend/headless/key_script.h"
#include "pc/clock.h"
#include "pc/machine.h"

namespace {

constexpr int kPlayers = 20;
constexpr int kDistance = 30;

// Setup for 20 players on keys a..t, the title key, then every press of the
// race at one moment, so that each pass of the loop finds a key waiting.
std::string race_script() {
  std::ostringstream s;
  s << "0 n\n0 2\n0 0\n0 <Enter>\n";
  for (int p = 0; p < kPlayers; ++p) s << "0 " << static_cast<char>('a' + p) << "\n";
  s << "0 n\n1000 <Space>\n";
  for (int hit = 0; hit < kDistance; ++hit) {
    for (int p = 0; p < kPlayers; ++p) s << "2000 " << static_cast<char>('a' + p) << "\n";
  }
  return s.str();
}

void BM_ScriptedRace20Players(benchmark::State& state) {
  const std::string script = race_script();
  char dir_template[] = "/tmp/martelo-bench-XXXXXX";
  const std::filesystem::path dir = mkdtemp(dir_template);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);

  for (auto _ : state) {
    pc::VirtualClock clock;
    pc::Machine machine(clock);
    machine.console.set_mirror(nullptr);
    machine.files.set_data_dir(MARTELO_DATA_DIR);
    std::istringstream text(script);
    frontend::ScriptFeed feed(frontend::parse_key_script(text).keys, clock, machine.keyboard);
    machine.keyboard.set_feed(&feed);
    const int status = frontend::run_game(machine, {"martelo", std::to_string(kDistance)});
    machine.keyboard.set_feed(nullptr);
    if (status != 0) state.SkipWithError("the race did not finish");
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);

  // Start-up (pictures, title, track copy) is included, and is small
  // beside the 600 passes.
  const double presses = static_cast<double>(kPlayers) * kDistance;
  state.counters["passes"] = benchmark::Counter(presses, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["key_to_window"] = benchmark::Counter(
      presses, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScriptedRace20Players)->Unit(benchmark::kMillisecond);

}  // namespace
