/*
 * Times a one-byte read of port 0x300 on a freshly made, empty bus.
 */
#include <benchmark/benchmark.h>

#include "pc/bus.h"

static void BM_UnclaimedPortRead(benchmark::State& state) {
  pc::PortBus bus;
  for (auto _ : state) benchmark::DoNotOptimize(bus.in8(0x300));
}
BENCHMARK(BM_UnclaimedPortRead);
