// The emulated GF1: how fast its mixer renders, and what one port access
// costs. Run: martelo_bench --benchmark_filter=Gf1
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "gf1_ports.h"
#include "pc/bus.h"
#include "pc/gf1.h"

namespace {

constexpr uint16_t kBase = bench::kGf1Base;

// 14 active voices (44.1 kHz), all of them looping over 8-bit data at
// different pitches, pans and volumes: the card's heaviest steady load.
void start_fourteen_voices(pc::PortBus& bus) {
  bench::gf1_power_up(bus, 14);
  constexpr uint32_t kLength = 0x8000;
  for (uint32_t i = 0; i < kLength; ++i) {
    bench::gf1_write16(bus, 0x43, static_cast<uint16_t>(i));
    bench::gf1_write8(bus, 0x44, 0);
    bus.out8(kBase + 0x107, static_cast<uint8_t>((i * 7) ^ (i >> 3)));
  }
  for (uint8_t v = 0; v < 14; ++v) {
    bus.out8(kBase + 0x102, v);
    bench::gf1_write8(bus, 0x00, 0x02);
    bench::gf1_write16(bus, 0x09, static_cast<uint16_t>(0xFFF0 - v * 0x100));
    bench::gf1_write8(bus, 0x0C, static_cast<uint8_t>(v));
    bench::gf1_write16(bus, 0x01, static_cast<uint16_t>(275 + v * 97));
    bench::gf1_write_location(bus, 0x0A, v * 0x100);
    bench::gf1_write_location(bus, 0x02, v * 0x100);
    bench::gf1_write_location(bus, 0x04, kLength - v * 0x200);
    bench::gf1_write8(bus, 0x00, (v % 3 == 0) ? 0x18 : 0x08);
  }
}

void BM_Gf1Render14Voices(benchmark::State& state) {
  pc::PortBus bus;
  pc::Gf1 card(bus, {kBase, 1024});
  start_fourteen_voices(bus);
  const auto frames = static_cast<std::size_t>(state.range(0));
  std::vector<int16_t> out(2 * frames);
  for (auto _ : state) {
    card.render(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
  }
  // Seconds of audio per second of CPU: the multiple of real time.
  state.counters["x_real_time"] = benchmark::Counter(
      static_cast<double>(frames) / card.rate_hz(), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Gf1Render14Voices)->Arg(64)->Arg(1024);

void BM_Gf1RegisterSelect(benchmark::State& state) {
  pc::PortBus bus;
  pc::Gf1 card(bus, {kBase, 1024});
  uint8_t reg = 0;
  for (auto _ : state) bus.out8(kBase + 0x103, static_cast<uint8_t>(reg++ & 0x0F));
}
BENCHMARK(BM_Gf1RegisterSelect);

void BM_Gf1DataLowWord(benchmark::State& state) {
  pc::PortBus bus;
  pc::Gf1 card(bus, {kBase, 1024});
  bus.out8(kBase + 0x103, 0x01);  // frequency control
  uint16_t value = 0;
  for (auto _ : state) bus.out16(kBase + 0x104, value++);
}
BENCHMARK(BM_Gf1DataLowWord);

}  // namespace
