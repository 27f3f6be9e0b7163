// The mixer's inner loop for 8-bit data: the vector version picked on this
// processor must give exactly what the plain one gives.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pc/gf1_mix.h"

namespace {

TEST(Gf1Mix, InterpolatesBetweenNeighbouringBytesTimesEachGain) {
  std::vector<uint8_t> dram(64 + pc::gf1::kMixPadding, 0);
  dram[10] = 100;
  dram[11] = static_cast<uint8_t>(-100);
  float left[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float right[4] = {};
  // Address 10 at fractions 0, 1/4, 1/2, 3/4 (fraction 9 bits, one spare bit below).
  const uint32_t end = pc::gf1::mix_8bit_run(dram.data(), left, right, 4, 10u << 10, 256, 0.5f, 2.0f);
  const float want[] = {100 * 512, 100 * 512 - 200 * 128, 0, -100 * 512 + 200 * 128};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(left[i], 1.0f + want[i] * 0.5f) << i;
    EXPECT_EQ(right[i], want[i] * 2.0f) << i;
  }
  EXPECT_EQ(end, 11u << 10);
}

TEST(Gf1Mix, VectorAndPlainVersionsAgree) {
  std::mt19937 random(1234);
  std::vector<uint8_t> dram(0x100000 + pc::gf1::kMixPadding, 0);
  for (uint32_t i = 0; i < 0x100000; ++i) dram[i] = static_cast<uint8_t>(random());
  std::uniform_real_distribution<float> gain(-0.7f, 0.7f);
  std::uniform_real_distribution<float> earlier(-40000.0f, 40000.0f);
  // Even steps as the chip takes them: small ones (a byte window), the largest
  // window step and the first past it, and any.
  const uint32_t edges[] = {0, 2, 4778, 4780, 0xFFFE};
  for (int trial = 0; trial < 3000; ++trial) {
    const int frames = static_cast<int>(random() % 200);
    const bool down = random() % 2 == 0;
    const uint32_t fc = trial < 500 ? edges[trial % 5] : (trial % 2 ? random() % 0x1400 : random() % 0x10000) & ~1u;
    // A start that keeps the whole run inside card memory either way.
    const uint32_t margin = (fc * 200 >> 10) + 2;
    const uint32_t address = margin + random() % (0x100000 - 2 * margin);
    const uint32_t pos = (address << 10) | (random() & 0x3FE);
    const uint32_t step = down ? 0u - fc : fc;
    const float gain_left = gain(random);
    const float gain_right = gain(random);
    std::vector<float> fast_left(200), fast_right(200);
    for (std::size_t i = 0; i < 200; ++i) {
      fast_left[i] = earlier(random);  // what the voices before this one added
      fast_right[i] = earlier(random);
    }
    std::vector<float> plain_left = fast_left, plain_right = fast_right;
    const uint32_t end_fast = pc::gf1::mix_8bit_run(dram.data(), fast_left.data(), fast_right.data(), frames, pos,
                                                    step, gain_left, gain_right);
    const uint32_t end_plain = pc::gf1::mix_8bit_run_portable(dram.data(), plain_left.data(), plain_right.data(),
                                                              frames, pos, step, gain_left, gain_right);
    ASSERT_EQ(fast_left, plain_left) << "trial " << trial << " frames " << frames << " fc " << fc;
    ASSERT_EQ(fast_right, plain_right) << "trial " << trial << " frames " << frames << " fc " << fc;
    ASSERT_EQ(end_fast, end_plain) << "trial " << trial;
    ASSERT_EQ(end_plain, pos + step * static_cast<uint32_t>(frames));
  }
}

}  // namespace
