// Races on the virtual PC with 1, 4, 8 and 20 players, whose lanes overlap
// by 0, 0, 24 and 38 rows (with overlap every moved runner redraws them
// all): what a race-loop pass costs when it takes a key and moves a runner,
// what a pass with no key costs, and what the window's work for the frame
// after each key costs (noticing the change, the colour table to pixels),
// and the results table drawn as text.
//
// Only the race is timed: the start-up (sample upload, pictures, title) is
// measured by scripts/bench-startup.sh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "frontend/picture/screen_picture.h"
#include "frontend/picture/screen_watch.h"
#include "frontend/session/session.h"
#include "pc/clock.h"
#include "pc/gf1.h"
#include "pc/machine.h"
#include "race_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Long enough to time, short enough that no runner reaches the end (each
// hit then moves its runner: 292 pixels of track over 250 hits).
constexpr int kDistance = 250;
constexpr uint8_t kEsc = 27;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Answers the game's questions (old setup, then the title's key), then
// feeds the race loop.
class RaceFeed final : public pc::KeyFeed {
 public:
  enum class Keys {
    AllAtOnce,  // every press waiting at once: one key a pass
    OneAPass,   // one key, then a pass with none (where the frame is made)
    None,       // passes with no key, then Esc
  };
  RaceFeed(int players, int presses, Keys keys) : players_(players), presses_(presses), keys_(keys) {}

  // Called between two passes of the race loop, after a key was taken.
  std::function<void()> between_keys;

  void on_empty(pc::Keyboard& kb, bool waiting) override {
    if (waiting) {
      kb.push(pc::KeyCode::character(asked_ ? ' ' : 'o'));  // "Run old setup": yes; then the title's key
      asked_ = true;
      return;
    }
    if (polls_++ == 0) race_start = Clock::now();
    switch (keys_) {
      case Keys::AllAtOnce:
        if (pushed_ == presses_) break;
        for (; pushed_ < presses_; ++pushed_) kb.push(pc::KeyCode::character(bench::player_key(pushed_ % players_)));
        kb.push(pc::KeyCode::character(kEsc));
        break;
      case Keys::OneAPass:
        if (pushed_ > 0 && between_keys) between_keys();
        if (pushed_ < presses_) {
          kb.push(pc::KeyCode::character(bench::player_key(pushed_ % players_)));
          ++pushed_;
          break;
        }
        kb.push(pc::KeyCode::character(kEsc));
        break;
      case Keys::None:
        if (polls_ > presses_) kb.push(pc::KeyCode::character(kEsc));
        break;
    }
  }

  Clock::time_point race_start;

 private:
  int players_;
  int presses_;
  Keys keys_;
  bool asked_ = false;
  int polls_ = 0;
  int pushed_ = 0;
};

// One game on a fresh machine with a card, its race fed by `feed`; returns
// the race's time, from its first pass to the results.
struct Game {
  Game() {
    machine.console.set_mirror(nullptr);
    machine.files.set_data_dir(MARTELO_DATA_DIR);
    machine.vga.on_mode_set([this](int, int new_mode) {
      if (new_mode == pc::Vga::kTextMode) race_end = Clock::now();
    });
  }
  bool run(RaceFeed& feed) {
    machine.keyboard.set_feed(&feed);
    const int status = frontend::run_game(machine, {"martelo", std::to_string(kDistance)});
    machine.keyboard.set_feed(nullptr);
    return status == 0;
  }
  pc::VirtualClock clock;
  pc::Machine machine{clock};
  pc::Gf1 card{machine.bus, pc::Gf1Config{0x240, 1024}};
  Clock::time_point race_end;
};

int presses_for(int players) { return players * 60; }

// Runs whole races and times their race loops: the cost of one pass.
void time_race_passes(benchmark::State& state, int players, int passes, RaceFeed::Keys keys) {
  bench::SetupDir setup(players);
  double total_s = 0;
  for (auto _ : state) {
    Game game;
    RaceFeed feed(players, passes, keys);
    if (!game.run(feed)) {
      state.SkipWithError("the game did not run to its results");
      return;
    }
    const double s = seconds(game.race_end - feed.race_start);
    state.SetIterationTime(s);
    total_s += s;
  }
  state.counters["pass_us"] = total_s * 1e6 / (static_cast<double>(state.iterations()) * passes);
  state.counters["players"] = players;
}

void BM_RacePassWithKey(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  time_race_passes(state, players, presses_for(players), RaceFeed::Keys::AllAtOnce);
}
BENCHMARK(BM_RacePassWithKey)->Arg(1)->Arg(4)->Arg(8)->Arg(20)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_RacePassIdle(benchmark::State& state) {
  time_race_passes(state, static_cast<int>(state.range(0)), 20'000, RaceFeed::Keys::None);
}
BENCHMARK(BM_RacePassIdle)->Arg(20)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The window's work for each frame of a race (as WindowSession does it
// after a key), and the results table as text.
void BM_RaceFrames(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const int presses = presses_for(players);
  bench::SetupDir setup(players);
  std::vector<frontend::Pixel> graphics(pc::Vga::kShownSize);
  std::vector<frontend::Pixel> text(static_cast<std::size_t>(frontend::kTextWidth) * frontend::kTextHeight);
  double frames_s = 0;
  double text_s = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    Game game;
    RaceFeed feed(players, presses, RaceFeed::Keys::OneAPass);
    frontend::ScreenWatch watch;
    watch.changed(game.machine.vga, true);
    double s = 0;
    feed.between_keys = [&] {
      const auto t0 = Clock::now();
      if (watch.changed(game.machine.vga, true)) {
        frontend::render_graphics(game.machine.vga.window(), game.machine.vga.dac(), graphics.data());
        ++frames;
      }
      s += seconds(Clock::now() - t0);
      benchmark::DoNotOptimize(graphics.data());
    };
    if (!game.run(feed)) {
      state.SkipWithError("the game did not run to its results");
      return;
    }
    const auto t0 = Clock::now();
    frontend::render_text(game.machine.vga.text().snapshot(), true, text.data());
    benchmark::DoNotOptimize(text.data());
    text_s += seconds(Clock::now() - t0);
    state.SetIterationTime(s);
    frames_s += s;
  }
  state.counters["frame_us"] = frames > 0 ? frames_s * 1e6 / static_cast<double>(frames) : 0.0;
  state.counters["frames_per_key"] = static_cast<double>(frames) / (static_cast<double>(state.iterations()) * presses);
  state.counters["text_frame_us"] = text_s * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaceFrames)->Arg(1)->Arg(4)->Arg(8)->Arg(20)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
