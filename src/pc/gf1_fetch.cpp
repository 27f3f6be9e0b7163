/*
 * Fills a buffer with interpolated signed 8-bit samples for a run of frames and returns the
 * advanced position. On x86-64 GCC or Clang builds, the first call picks an eight-lane AVX2 gather
 * version if the processor has AVX2, else the plain loop; other builds always use the plain loop.
 * Both use the same integer arithmetic.
 */
#include "pc/gf1_fetch.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MARTELO_GF1_AVX2 1
#endif

namespace pc::gf1 {

namespace {

// Bytes read as signed; s0 = 10, s1 = 20, fraction 256 gives 5120 + 2560 = 7680, that is 15 in
// 1/512 units.
inline int32_t interpolate(const uint8_t* dram, uint32_t pos) {
  const auto* at = reinterpret_cast<const int8_t*>(dram) + (pos >> 10);
  const int s0 = at[0];
  const int s1 = at[1];
  return s0 * 512 + (s1 - s0) * static_cast<int>((pos >> 1) & 0x1FF);
}

#ifdef MARTELO_GF1_AVX2
// Eight frames at a time: one gather reads each frame's two bytes (and two
// more, unused) as a 32-bit word.
__attribute__((target("avx2"))) uint32_t fetch_avx2(const uint8_t* dram, int32_t* mono, int frames, uint32_t pos,
                                                    uint32_t step) {
  // Lane k starts at pos + k x step, so the eight lanes are eight consecutive frames; 32-bit adds
  // wrap like the plain loop's.
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i p = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(pos)),
                               _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(step))));
  const __m256i advance = _mm256_set1_epi32(static_cast<int>(step * 8));
  const __m256i fraction_mask = _mm256_set1_epi32(0x1FF);
  const auto* base = reinterpret_cast<const int*>(dram);
  int i = 0;
  for (; i + 8 <= frames; i += 8) {
    // Scale 1 makes each lane's address a byte offset; the 4-byte read is why 3 bytes past the
    // last address must be readable.
    const __m256i words = _mm256_i32gather_epi32(base, _mm256_srli_epi32(p, 10), 1);
    // Shifting left then arithmetically right sign-extends byte 0 as s0 and byte 1 as s1.
    const __m256i s0 = _mm256_srai_epi32(_mm256_slli_epi32(words, 24), 24);
    const __m256i s1 = _mm256_srai_epi32(_mm256_slli_epi32(words, 16), 24);
    const __m256i fraction = _mm256_and_si256(_mm256_srli_epi32(p, 1), fraction_mask);
    const __m256i v = _mm256_add_epi32(_mm256_slli_epi32(s0, 9), _mm256_mullo_epi32(_mm256_sub_epi32(s1, s0), fraction));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(mono + i), v);
    p = _mm256_add_epi32(p, advance);
  }
  // The plain tail continues from the position after the last whole group of eight.
  pos += step * static_cast<uint32_t>(i);
  for (; i < frames; ++i) {
    mono[i] = interpolate(dram, pos);
    pos += step;
  }
  return pos;
}

using FetchFn = uint32_t (*)(const uint8_t*, int32_t*, int, uint32_t, uint32_t);

FetchFn pick_fetch() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? fetch_avx2 : fetch_8bit_run_portable;
}
#endif

}  // namespace

uint32_t fetch_8bit_run_portable(const uint8_t* dram, int32_t* mono, int frames, uint32_t pos, uint32_t step) {
  for (int i = 0; i < frames; ++i) {
    mono[i] = interpolate(dram, pos);
    pos += step;
  }
  return pos;
}

uint32_t fetch_8bit_run(const uint8_t* dram, int32_t* mono, int frames, uint32_t pos, uint32_t step) {
#ifdef MARTELO_GF1_AVX2
  // A function-local static is initialised once, even with several threads calling.
  static const FetchFn fetch = pick_fetch();  // a property of the processor
  return fetch(dram, mono, frames, pos, step);
#else
  return fetch_8bit_run_portable(dram, mono, frames, pos, step);
#endif
}

}  // namespace pc::gf1
