// The GF1 mixer's inner loops: one voice's run of frames, with no end or
// start reached on the way, added to the chunk's accumulators. A vector
// version is used where the processor has one (AVX2, picked once at
// start-up; WebAssembly's 128-bit vectors when built with -msimd128); every
// version gives the same numbers to the bit, because each frame adds
// float(sample) x gain to its accumulator as a multiply then an add (never
// fused), one voice after the other.
#pragma once

#include <cstdint>

// ThreadSanitizer instruments the resolver that picks a clone, which the
// loader runs before the sanitizer is up: its builds take one version.
#if defined(__SANITIZE_THREAD__)
#define MARTELO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MARTELO_THREAD_SANITIZER 1
#endif
#endif

// Builds a function twice, for AVX2 and for any processor, the one picked at
// start-up; only where the compiler can (x86-64 GCC or Clang, not WebAssembly).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__) && \
    !defined(MARTELO_THREAD_SANITIZER)
#define MARTELO_GF1_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MARTELO_GF1_CLONES
#endif

namespace pc::gf1 {

// Readable bytes past the card's 1 MB that a run of 8-bit data may touch.
constexpr uint32_t kMixPadding = 16;

// 8-bit data. For each of `frames` frames: the byte at `pos` (1/1024 sample
// units) and the next one, interpolated with the 9-bit fraction in 1/512
// steps of a data sample, times each gain, added to left[i] and right[i];
// then pos += step (mod 2^32). Every address read, plus one, must lie below
// the card's 1 MB. Returns the position after the run.
uint32_t mix_8bit_run(const uint8_t* dram, float* left, float* right, int frames, uint32_t pos, uint32_t step,
                      float gain_left, float gain_right);

// The plain version, for every processor (and for the tests to compare with).
uint32_t mix_8bit_run_portable(const uint8_t* dram, float* left, float* right, int frames, uint32_t pos,
                               uint32_t step, float gain_left, float gain_right);

// Samples fetched already (16-bit data, runs that wrap around card memory),
// in the same 1/512 steps: mono[i] x gain added to left[i] and right[i].
void mix_samples(const int32_t* mono, float* left, float* right, int frames, float gain_left, float gain_right);

}  // namespace pc::gf1
