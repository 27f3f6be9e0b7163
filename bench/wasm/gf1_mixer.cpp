// The GF1 mixer built for WebAssembly and timed under node: the same 14
// voices as BM_Gf1Render14Voices, beside a plain copy of the bytes it
// writes, each the median of five runs, once its vector loop has been
// checked against the plain one. Prints the figures for
// scripts/bench.sh's table (source, figure, value; tab-separated).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "gf1_workload.h"
#include "pc/bus.h"
#include "pc/gf1.h"
#include "pc/gf1_mix.h"
#include "support/gf1_ports.h"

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

// The vector loop this build picked against the plain one, over random
// runs: a figure for a loop that gives other numbers would mean nothing.
bool vector_loop_agrees() {
  std::mt19937 random(1234);
  std::vector<uint8_t> dram(0x100000 + pc::gf1::kMixPadding);
  for (uint8_t& b : dram) b = static_cast<uint8_t>(random());
  for (int trial = 0; trial < 2000; ++trial) {
    const int frames = static_cast<int>(random() % 200);
    const uint32_t fc = (trial % 2 ? random() % 0x1400 : random() % 0x10000) & ~1u;
    const uint32_t margin = (fc * 200 >> 10) + 2;
    const uint32_t pos = ((margin + random() % (0x100000 - 2 * margin)) << 10) | (random() & 0x3FE);
    const uint32_t step = random() % 2 ? 0u - fc : fc;
    std::vector<float> fast(400, 1.5f), plain(400, 1.5f);
    const uint32_t end_fast = pc::gf1::mix_8bit_run(dram.data(), fast.data(), fast.data() + 200, frames, pos, step,
                                                    0.3f, -0.2f);
    const uint32_t end_plain = pc::gf1::mix_8bit_run_portable(dram.data(), plain.data(), plain.data() + 200, frames,
                                                              pos, step, 0.3f, -0.2f);
    if (fast != plain || end_fast != end_plain) {
      std::fprintf(stderr, "the vector loop differs from the plain one: FC %u, %d frames\n", fc, frames);
      return false;
    }
  }
  return true;
}

}  // namespace

int main() {
  if (!vector_loop_agrees()) return 1;
  testing_support::Gf1Card gf1({0x240, 1024});
  pc::Gf1& card = gf1.card;
  bench::start_fourteen_voices(gf1);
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
