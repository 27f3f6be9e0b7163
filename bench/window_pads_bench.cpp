// The window's CPU in an idle race (a one-player race waiting for its
// player's key), with no pad, one pad and eight pads plugged in: pads are
// looked at by the window itself, and every look is a wake-up. Runs the
// window in this process under an X server (tests/sdl/in_xvfb.sh) with SDL
// virtual pads.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <memory>
#include <thread>

#include "support/sdl/window_run.h"

namespace {

using namespace std::chrono_literals;
using testing_support::VirtualPad;
using testing_support::WindowRun;

constexpr auto kMeasured = 5s;

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Per cent of a core the process used over kMeasured from now.
double idle_percent() {
  const double before = cpu_seconds();
  std::this_thread::sleep_for(kMeasured);
  return (cpu_seconds() - before) / std::chrono::duration<double>(kMeasured).count() * 100.0;
}

// A one-player race on its track, no key pressed since its first hit.
bool to_an_idle_race(WindowRun& run) {
  if (!run.wait_said("Run old setup (O/N) ?")) return false;
  run.type('n');
  if (!run.wait_said("How much players?")) return false;
  run.type('1');
  run.key(SDL_SCANCODE_RETURN, SDLK_RETURN);
  if (!run.wait_said("Keys of player")) return false;
  run.type('a');
  if (!run.wait_said("Save Setup")) return false;
  run.type('n');
  std::this_thread::sleep_for(300ms);
  run.type(' ');  // the title's key
  std::this_thread::sleep_for(1500ms);
  run.type('a');
  std::this_thread::sleep_for(2s);  // the window's looks after a key are over
  return true;
}

void BM_WindowIdleRaceWithPads(benchmark::State& state) {
  for (auto _ : state) {
    frontend::Options options;
    options.game_args = {"martelo", "50"};
    WindowRun run(options, MARTELO_DATA_DIR);
    if (!to_an_idle_race(run)) {
      state.SkipWithError(run.error().c_str());
      return;
    }
    state.counters["no_pad_cpu_percent"] = idle_percent();
    {
      std::array<std::unique_ptr<VirtualPad>, 8> pads;
      pads[0] = std::make_unique<VirtualPad>();
      std::this_thread::sleep_for(3s);  // past the pads' busy looks after plugging in
      state.counters["one_pad_cpu_percent"] = idle_percent();
      for (std::size_t i = 1; i < pads.size(); ++i) pads[i] = std::make_unique<VirtualPad>();
      std::this_thread::sleep_for(3s);
      state.counters["eight_pads_cpu_percent"] = idle_percent();
      // A pad pressed now and then keeps the looks at their busy pace.
      const double before = cpu_seconds();
      const auto start = std::chrono::steady_clock::now();
      while (std::chrono::steady_clock::now() - start < kMeasured) {
        pads[0]->press(SDL_CONTROLLER_BUTTON_START);  // no hit
        std::this_thread::sleep_for(1s);
      }
      state.counters["pads_in_use_cpu_percent"] =
          (cpu_seconds() - before) / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() *
          100;
    }
    run.key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    state.SetIterationTime(1);
  }
}
BENCHMARK(BM_WindowIdleRaceWithPads)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
