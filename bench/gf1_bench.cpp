// The emulated GF1: how fast its mixer renders, beside a plain copy of as
// many bytes as it writes (the machine's memory speed, measured in the same
// run), and what one port access costs. Run: martelo_bench --benchmark_filter=Gf1
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gf1_workload.h"
#include "pc/bus.h"
#include "pc/gf1.h"
#include "support/gf1_ports.h"

namespace {

using testing_support::Gf1Card;

constexpr uint16_t kBase = 0x240;

// Seconds of audio per second of CPU: the multiple of real time.
benchmark::Counter real_time_multiple(std::size_t frames, int rate_hz) {
  return benchmark::Counter(static_cast<double>(frames) / rate_hz, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Gf1Render14Voices(benchmark::State& state) {
  Gf1Card gf1({kBase, 1024});
  pc::Gf1& card = gf1.card;
  bench::start_fourteen_voices(gf1);
  const auto frames = static_cast<std::size_t>(state.range(0));
  std::vector<int16_t> out(2 * frames);
  for (auto _ : state) {
    card.render(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_real_time"] = real_time_multiple(frames, card.rate_hz());
}
BENCHMARK(BM_Gf1Render14Voices)->Arg(64)->Arg(1024);

// The reference: copying the bytes the mixer writes for as many frames
// (16-bit stereo), from one buffer into another, as if that made the audio.
void BM_Gf1CopyReference(benchmark::State& state) {
  const auto frames = static_cast<std::size_t>(state.range(0));
  std::vector<int16_t> from(2 * frames, 0x1234);
  std::vector<int16_t> to(2 * frames);
  for (auto _ : state) {
    benchmark::DoNotOptimize(from.data());
    std::memcpy(to.data(), from.data(), to.size() * sizeof(int16_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["x_real_time"] = real_time_multiple(frames, 44'100);
}
BENCHMARK(BM_Gf1CopyReference)->Arg(1024);

void BM_Gf1RegisterSelect(benchmark::State& state) {
  Gf1Card gf1({kBase, 1024});
  pc::PortBus& bus = gf1.bus;
  uint8_t reg = 0;
  for (auto _ : state) bus.out8(kBase + 0x103, static_cast<uint8_t>(reg++ & 0x0F));
}
BENCHMARK(BM_Gf1RegisterSelect);

void BM_Gf1DataLowWord(benchmark::State& state) {
  Gf1Card gf1({kBase, 1024});
  pc::PortBus& bus = gf1.bus;
  bus.out8(kBase + 0x103, 0x01);  // frequency control
  uint16_t value = 0;
  for (auto _ : state) bus.out16(kBase + 0x104, value++);
}
BENCHMARK(BM_Gf1DataLowWord);

}  // namespace
