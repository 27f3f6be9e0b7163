// The GF1 mixer built for WebAssembly and timed under node: the same 14
// voices as BM_Gf1Render14Voices, beside a plain copy of the bytes it
// writes, each the median of five runs. Prints the figures for
// scripts/bench.sh's table (source, figure, value; tab-separated).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gf1_ports.h"
#include "pc/bus.h"
#include "pc/gf1.h"

namespace {

constexpr std::size_t kFrames = 1024;

// Keeps the compiler from dropping work whose result nobody reads.
void keep(const void* p) { __asm__ volatile("" : : "r"(p) : "memory"); }

// Seconds of audio made per second of running `make` (kFrames a call),
// the median of five runs of about 0.2 s each.
template <typename Make>
double median_real_time_multiple(Make make, int rate_hz) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> runs;
  for (int r = 0; r < 5; ++r) {
    long calls = 0;
    const auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    do {
      for (int i = 0; i < 100; ++i) make();
      calls += 100;
      elapsed = Clock::now() - start;
    } while (elapsed.count() < 0.2);
    runs.push_back(static_cast<double>(calls) * kFrames / rate_hz / elapsed.count());
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

}  // namespace

int main() {
  pc::PortBus bus;
  pc::Gf1 card(bus, {bench::kGf1Base, 1024});
  bench::gf1_start_fourteen_voices(bus);
  std::vector<int16_t> out(2 * kFrames);
  const double mixer = median_real_time_multiple(
      [&] {
        card.render(out.data(), kFrames);
        keep(out.data());
      },
      card.rate_hz());
  std::vector<int16_t> from(2 * kFrames, 0x1234);
  const double copy = median_real_time_multiple(
      [&] {
        keep(from.data());
        std::memcpy(out.data(), from.data(), out.size() * sizeof(int16_t));
        keep(out.data());
      },
      44'100);
  std::printf("node\tmixer_x_real_time\t%.1f\nnode\tcopy_x_real_time\t%.1f\n", mixer, copy);
  return 0;
}
