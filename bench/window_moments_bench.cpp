// What the window spends composing the moments between races at a 720p
// television's size: the results' backdrop of a 20-runner race (once a
// change: a new prompt, a host's message, a resize), a replay's frame with
// its mark and clock (once a frame of the replay) and the winner's banner.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "frontend/window/canvas.h"
#include "frontend/window/party_scenes.h"
#include "frontend/window/results_panel.h"

namespace {

frontend::PartyView twenty_finished() {
  frontend::PartyView view;
  view.party = true;
  view.race_number = 1;
  view.photo_finish.push_back("Photo finish, race 1, 30 hits:");
  view.standings.push_back("Standings after 1 race:");
  for (int i = 0; i < 20; ++i) {
    frontend::PartyPlayer p;
    p.number = i + 1;
    p.name = "Player " + std::to_string(i + 1);
    p.rgb = 0x102030u * static_cast<uint32_t>(i + 1);
    p.place = i + 1;
    p.standing = i + 1;
    p.finish_ms = 4000 + 97 * i;
    view.players.push_back(p);
    char line[80];
    std::snprintf(line, sizeof line, "%3d. %-15s %d.%03d s  +%d.%03d s", i + 1, p.name.c_str(), 4 + 97 * i / 1000,
                  97 * i % 1000, 97 * i / 1000, 97 * i % 1000);
    view.photo_finish.push_back(line);
    std::snprintf(line, sizeof line, "%3d. %-15s %d points", i + 1, p.name.c_str(), i < 8 ? 10 - i : 0);
    view.standings.push_back(line);
  }
  view.prompt = "Enter: race again    R: replay    L: lobby    Esc: quit";
  // A track-like picture: bands of a few colours, as the race's are.
  auto frame = std::make_shared<frontend::StillFrame>();
  frame->pixels.resize(320 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) frame->pixels[static_cast<std::size_t>(y) * 320 + x] = (y / 12 + (x % 40 < 4)) % 6;
  }
  view.picture = frame;
  view.winner = 0;
  view.replay_clock_ms = 4321;
  return view;
}

void BM_ResultsBackdropOfTwenty(benchmark::State& state) {
  const frontend::PartyView view = twenty_finished();
  const frontend::Size output{1176, 720};
  const frontend::ResultsLayout layout = frontend::layout_results(output);
  frontend::Canvas canvas;
  for (auto _ : state) {
    canvas.reset(output);
    frontend::draw_results(view, layout, canvas);
    benchmark::DoNotOptimize(canvas.pixels());
  }
}
BENCHMARK(BM_ResultsBackdropOfTwenty)->Unit(benchmark::kMillisecond);

// A replay's frame of twenty runners, each with its tag.
void BM_ReplayFrame(benchmark::State& state) {
  frontend::PartyView view = twenty_finished();
  view.stage = frontend::PartyStage::Replay;
  frontend::RaceView race;
  race.phase = frontend::RacePhase::Over;
  race.distance = 30;
  race.runner_width = 40;
  race.runner_height = 40;
  race.lane_overlap = 34;
  race.players.resize(20);
  for (int i = 0; i < 20; ++i) view.replay_hits.push_back(i + 5);
  frontend::Canvas canvas;
  for (auto _ : state) {
    canvas.reset({960, 720});
    view.replay_clock_ms += 5;
    benchmark::DoNotOptimize(frontend::draw_replay(view, race, canvas));
  }
}
BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMillisecond);

void BM_WinnerBanner(benchmark::State& state) {
  frontend::PartyView view = twenty_finished();
  view.stage = frontend::PartyStage::Winner;
  frontend::Canvas canvas;
  for (auto _ : state) {
    canvas.reset({960, 720});
    benchmark::DoNotOptimize(frontend::draw_winner(view, canvas));
  }
}
BENCHMARK(BM_WinnerBanner)->Unit(benchmark::kMillisecond);

}  // namespace
