// The GF1 mixer's hottest loop: reading a voice's 8-bit samples from card
// memory, interpolated, for a run of frames that stays inside card memory.
// A vector version is used where the processor has one (picked once, at
// start-up); both give the same numbers.
#pragma once

#include <cstdint>

namespace pc::gf1 {

// For each of `frames` frames: the 8-bit sample at `pos` (1/1024 sample
// units) and the next one, interpolated with the 9-bit fraction, in 1/512
// steps of a data sample, into `mono`; then pos += step (mod 2^32). Every
// address read, plus one, must lie below the card's 1 MB, and `dram` must
// have 3 readable bytes past it. Returns the position after the run.
uint32_t fetch_8bit_run(const uint8_t* dram, int32_t* mono, int frames, uint32_t pos, uint32_t step);

// The plain version, for every processor (and for the tests to compare with).
uint32_t fetch_8bit_run_portable(const uint8_t* dram, int32_t* mono, int frames, uint32_t pos, uint32_t step);

// Bytes of readable memory the vector version may touch past the last one.
constexpr uint32_t kFetchPadding = 3;

}  // namespace pc::gf1
