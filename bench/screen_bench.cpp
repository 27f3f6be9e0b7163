// The screen module's hot paths as the race uses them: the track copied to the
// screen pixel by pixel, a whole palette installed, a runner drawn.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "game/screen/algraphi.h"
#include "support/bound_machine.h"

namespace {

using testing_support::BoundMachine;

// The driver's track copy: Putpixel2(i, 0, c) for the 64000 pixels.
void BM_TrackCopyPutpixel2(benchmark::State& state) {
  BoundMachine pc;
  std::vector<uint8_t> track(64000);
  for (std::size_t i = 0; i < track.size(); ++i) track[i] = static_cast<uint8_t>(i * 37 + (i >> 7));
  for (auto _ : state) {
    for (int i = 0; i < 64000; ++i) screen::Putpixel2(static_cast<int16_t>(i), 0, track[i]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 64000);
}
BENCHMARK(BM_TrackCopyPutpixel2);

// 256 entries, 1024 port writes through the bus.
void BM_Setallpal(benchmark::State& state) {
  BoundMachine pc;
  std::vector<uint8_t> palette(768);
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i % 64);
  for (auto _ : state) screen::Setallpal(palette.data());
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Setallpal);

// One runner picture (28 x 44, colour 215 transparent) drawn pixel by pixel.
void BM_RunnerBlockPutpixel2(benchmark::State& state) {
  constexpr int kWidth = 28;
  constexpr int kHeight = 44;
  constexpr uint8_t kTransparent = 215;
  BoundMachine pc;
  std::vector<uint8_t> runner(kWidth * kHeight);
  for (std::size_t i = 0; i < runner.size(); ++i) runner[i] = (i % 3 == 0) ? kTransparent : static_cast<uint8_t>(i);
  for (auto _ : state) {
    for (int j = 0; j < kHeight; ++j) {
      for (int i = 0; i < kWidth; ++i) {
        const uint8_t col = runner[j * kWidth + i];
        if (col != kTransparent) screen::Putpixel2(static_cast<int16_t>(150 + i), static_cast<int16_t>(80 + j), col);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_RunnerBlockPutpixel2);

}  // namespace
