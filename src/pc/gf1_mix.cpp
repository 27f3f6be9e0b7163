#include "pc/gf1_mix.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#define MARTELO_GF1_AVX2 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace pc::gf1 {

namespace {

inline int32_t interpolate(const uint8_t* dram, uint32_t pos) {
  const auto* at = reinterpret_cast<const int8_t*>(dram) + (pos >> 10);
  const int s0 = at[0];
  const int s1 = at[1];
  return s0 * 512 + (s1 - s0) * static_cast<int>((pos >> 1) & 0x1FF);
}

// Inlined into the vector version too, for its last frames: a call from it
// into plain code would run that code with the vector registers' upper
// halves in use, which some processors make slow.
inline uint32_t mix_plain(const uint8_t* dram, float* left, float* right, int frames, uint32_t pos, uint32_t step,
                          float gain_left, float gain_right) {
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(interpolate(dram, pos));
    left[i] += v * gain_left;
    right[i] += v * gain_right;
    pos += step;
  }
  return pos;
}

#if defined(MARTELO_GF1_AVX2) || defined(__wasm_simd128__)
// The longest step for which four frames in a row read their two bytes
// each within 16 bytes of the lowest: (1023 + 3 x step) >> 10 <= 14.
constexpr uint32_t kWindowStep = 4778;
#endif

#ifdef MARTELO_GF1_AVX2
// Eight frames at a time. Each frame's two bytes go to the high bytes of the
// two 16-bit halves of its lane (the `pick` shuffle), an arithmetic shift
// makes them signed samples, and one multiply-add with the weights
// (512 - fraction, fraction) interpolates: s0 x 512 + (s1 - s0) x fraction.
struct Avx2Run {
  __m256i p;        // the eight frames' positions
  __m256i advance;  // eight steps
  __m256 gain_left;
  __m256 gain_right;
};

__attribute__((target("avx2"))) inline void add_eight(Avx2Run& run, __m256i bytes, __m256i pick, float* left,
                                                      float* right) {
  const __m256i pair = _mm256_srai_epi16(_mm256_shuffle_epi8(bytes, pick), 8);
  const __m256i fraction = _mm256_and_si256(_mm256_srli_epi32(run.p, 1), _mm256_set1_epi32(0x1FF));
  const __m256i weights = _mm256_add_epi32(_mm256_slli_epi32(fraction, 16),
                                           _mm256_sub_epi32(_mm256_set1_epi32(512), fraction));
  const __m256 v = _mm256_cvtepi32_ps(_mm256_madd_epi16(pair, weights));
  _mm256_storeu_ps(left, _mm256_add_ps(_mm256_loadu_ps(left), _mm256_mul_ps(v, run.gain_left)));
  _mm256_storeu_ps(right, _mm256_add_ps(_mm256_loadu_ps(right), _mm256_mul_ps(v, run.gain_right)));
  run.p = _mm256_add_epi32(run.p, run.advance);
}

// Steps of up to kWindowStep: the four frames of each 128-bit half read
// within 16 bytes of the lowest one's address, so one unaligned load a half
// and a byte shuffle replace the gather. kDown: positions fall with the lane
// number, so lanes 3 and 7 read lowest, not 0 and 4.
template <bool kDown>
__attribute__((target("avx2"))) int mix_window(const uint8_t* dram, float* left, float* right, int frames,
                                               uint32_t pos, uint32_t step, Avx2Run& run) {
  constexpr int kLowest = kDown ? 0xFF : 0x00;  // shuffle: lane 3 (7) or lane 0 (4) in each half
  const uint32_t first = kDown ? 3 * step : 0;
  const uint32_t second = first + 4 * step;
  // Each lane's low byte (the index) into its bytes 1 and 3.
  const __m256i spread = _mm256_setr_epi32(0x00800080, 0x04800480, 0x08800880, 0x0C800C80, 0x00800080, 0x04800480,
                                           0x08800880, 0x0C800C80);
  int i = 0;
  for (; i + 8 <= frames; i += 8, pos += 8 * step) {
    const auto* low = reinterpret_cast<const __m128i*>(dram + ((pos + first) >> 10));
    const auto* high = reinterpret_cast<const __m128i*>(dram + ((pos + second) >> 10));
    const __m256i window = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(low)),
                                                   _mm_loadu_si128(high), 1);
    const __m256i address = _mm256_srli_epi32(run.p, 10);
    const __m256i index = _mm256_sub_epi32(address, _mm256_shuffle_epi32(address, kLowest));
    // Byte 1 takes byte `index` of the window, byte 3 the next; 80h zeroes 0 and 2.
    const __m256i pick = _mm256_add_epi32(_mm256_shuffle_epi8(index, spread), _mm256_set1_epi32(0x01800080));
    add_eight(run, window, pick, left + i, right + i);
  }
  return i;
}

// Longer steps: a gather reads each frame's two bytes (and two more, unused)
// as a 32-bit word.
__attribute__((target("avx2"))) int mix_gather(const uint8_t* dram, float* left, float* right, int frames,
                                               Avx2Run& run) {
  const auto* base = reinterpret_cast<const int*>(dram);
  const __m256i pick = _mm256_setr_epi32(0x01800080, 0x05840480, 0x09880880, 0x0D8C0C80, 0x01800080, 0x05840480,
                                         0x09880880, 0x0D8C0C80);
  int i = 0;
  for (; i + 8 <= frames; i += 8) {
    const __m256i words = _mm256_i32gather_epi32(base, _mm256_srli_epi32(run.p, 10), 1);
    add_eight(run, words, pick, left + i, right + i);
  }
  return i;
}

__attribute__((target("avx2"))) uint32_t mix_avx2(const uint8_t* dram, float* left, float* right, int frames,
                                                  uint32_t pos, uint32_t step, float gain_left, float gain_right) {
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  Avx2Run run{_mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(pos)),
                               _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(step)))),
              _mm256_set1_epi32(static_cast<int>(step * 8)), _mm256_set1_ps(gain_left), _mm256_set1_ps(gain_right)};
  const bool down = static_cast<int32_t>(step) < 0;
  const uint32_t size = down ? 0u - step : step;
  int i;
  if (size > kWindowStep) {
    i = mix_gather(dram, left, right, frames, run);
  } else if (down) {
    i = mix_window<true>(dram, left, right, frames, pos, step, run);
  } else {
    i = mix_window<false>(dram, left, right, frames, pos, step, run);
  }
  return mix_plain(dram, left + i, right + i, frames - i, pos + step * static_cast<uint32_t>(i), step, gain_left,
                   gain_right);
}

using MixFn = uint32_t (*)(const uint8_t*, float*, float*, int, uint32_t, uint32_t, float, float);

MixFn pick_mix() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? mix_avx2 : mix_8bit_run_portable;
}
#endif

#ifdef __wasm_simd128__
// WebAssembly's 128-bit vectors, four frames at a time, the same way as the
// AVX2 version's window: a 16-byte load, a byte swizzle (indices of 80h
// give 0), a shift and a 16-bit dot product.
template <bool kDown>
uint32_t mix_simd128(const uint8_t* dram, float* left, float* right, int frames, uint32_t pos, uint32_t step,
                     float gain_left, float gain_right) {
  const uint32_t first = kDown ? 3 * step : 0;
  v128_t p = wasm_u32x4_make(pos, pos + step, pos + 2 * step, pos + 3 * step);
  const v128_t advance = wasm_u32x4_splat(4 * step);
  const v128_t gains_left = wasm_f32x4_splat(gain_left);
  const v128_t gains_right = wasm_f32x4_splat(gain_right);
  const v128_t spread = wasm_i32x4_make(0x00800080, 0x04800480, 0x08800880, 0x0C800C80);  // as for AVX2
  int i = 0;
  for (; i + 4 <= frames; i += 4, pos += 4 * step) {
    const v128_t window = wasm_v128_load(dram + ((pos + first) >> 10));
    const v128_t address = wasm_u32x4_shr(p, 10);
    const v128_t lowest = kDown ? wasm_i32x4_shuffle(address, address, 3, 3, 3, 3)
                                : wasm_i32x4_shuffle(address, address, 0, 0, 0, 0);
    const v128_t pick =
        wasm_i32x4_add(wasm_i8x16_swizzle(wasm_i32x4_sub(address, lowest), spread), wasm_i32x4_splat(0x01800080));
    const v128_t pair = wasm_i16x8_shr(wasm_i8x16_swizzle(window, pick), 8);
    const v128_t fraction = wasm_v128_and(wasm_u32x4_shr(p, 1), wasm_i32x4_splat(0x1FF));
    const v128_t weights = wasm_i32x4_add(wasm_i32x4_shl(fraction, 16), wasm_i32x4_sub(wasm_i32x4_splat(512), fraction));
    const v128_t v = wasm_f32x4_convert_i32x4(wasm_i32x4_dot_i16x8(pair, weights));
    wasm_v128_store(left + i, wasm_f32x4_add(wasm_v128_load(left + i), wasm_f32x4_mul(v, gains_left)));
    wasm_v128_store(right + i, wasm_f32x4_add(wasm_v128_load(right + i), wasm_f32x4_mul(v, gains_right)));
    p = wasm_i32x4_add(p, advance);
  }
  return mix_plain(dram, left + i, right + i, frames - i, pos, step, gain_left, gain_right);
}
#endif

}  // namespace

uint32_t mix_8bit_run_portable(const uint8_t* dram, float* left, float* right, int frames, uint32_t pos,
                               uint32_t step, float gain_left, float gain_right) {
  return mix_plain(dram, left, right, frames, pos, step, gain_left, gain_right);
}

uint32_t mix_8bit_run(const uint8_t* dram, float* left, float* right, int frames, uint32_t pos, uint32_t step,
                      float gain_left, float gain_right) {
#ifdef MARTELO_GF1_AVX2
  static const MixFn mix = pick_mix();  // a property of the processor
  return mix(dram, left, right, frames, pos, step, gain_left, gain_right);
#elif defined(__wasm_simd128__)
  if (static_cast<int32_t>(step) < 0) {
    if (0u - step <= kWindowStep) return mix_simd128<true>(dram, left, right, frames, pos, step, gain_left, gain_right);
  } else if (step <= kWindowStep) {
    return mix_simd128<false>(dram, left, right, frames, pos, step, gain_left, gain_right);
  }
  return mix_plain(dram, left, right, frames, pos, step, gain_left, gain_right);
#else
  return mix_plain(dram, left, right, frames, pos, step, gain_left, gain_right);
#endif
}

void mix_samples(const int32_t* mono, float* left, float* right, int frames, float gain_left, float gain_right) {
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(mono[i]);
    left[i] += v * gain_left;
    right[i] += v * gain_right;
  }
}

}  // namespace pc::gf1
