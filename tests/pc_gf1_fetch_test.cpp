// The mixer's sample fetch: the vector version picked on this processor must
// give exactly what the plain one gives.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pc/gf1_fetch.h"

namespace {

TEST(Gf1Fetch, InterpolatesBetweenNeighbouringBytes) {
  std::vector<uint8_t> dram(64 + pc::gf1::kFetchPadding, 0);
  dram[10] = 100;
  dram[11] = static_cast<uint8_t>(-100);
  int32_t mono[4];
  // Address 10 at fractions 0, 1/4, 1/2, 3/4 (fraction 9 bits, one spare bit below).
  const uint32_t end = pc::gf1::fetch_8bit_run(dram.data(), mono, 4, 10u << 10, 256);
  EXPECT_EQ(mono[0], 100 * 512);
  EXPECT_EQ(mono[1], 100 * 512 - 200 * 128);
  EXPECT_EQ(mono[2], 0);
  EXPECT_EQ(mono[3], -100 * 512 + 200 * 128);
  EXPECT_EQ(end, 11u << 10);
}

TEST(Gf1Fetch, VectorAndPlainVersionsAgree) {
  std::mt19937 random(1234);
  std::vector<uint8_t> dram(0x100000 + pc::gf1::kFetchPadding, 0);
  for (uint32_t i = 0; i < 0x100000; ++i) dram[i] = static_cast<uint8_t>(random());
  for (int trial = 0; trial < 2000; ++trial) {
    const int frames = static_cast<int>(random() % 65);
    const bool down = random() % 2 == 0;
    const uint32_t fc = random() % 0x10000;
    // A start that keeps the whole run inside card memory either way.
    const uint32_t margin = (fc * 65 >> 10) + 2;
    const uint32_t address = margin + random() % (0x100000 - 2 * margin);
    const uint32_t pos = (address << 10) | (random() & 0x3FF);
    const uint32_t step = down ? 0u - fc : fc;
    std::vector<int32_t> fast(64, 7), plain(64, 7);
    const uint32_t end_fast = pc::gf1::fetch_8bit_run(dram.data(), fast.data(), frames, pos, step);
    const uint32_t end_plain = pc::gf1::fetch_8bit_run_portable(dram.data(), plain.data(), frames, pos, step);
    ASSERT_EQ(fast, plain) << "trial " << trial << " frames " << frames << " fc " << fc;
    ASSERT_EQ(end_fast, end_plain) << "trial " << trial;
    ASSERT_EQ(end_plain, pos + step * static_cast<uint32_t>(frames));
  }
}

}  // namespace
