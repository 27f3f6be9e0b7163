// The card's heaviest steady load, shared by the mixer's benchmark and its
// WebAssembly build (bench/wasm): written through the shared GF1 port
// writers (support/gf1_ports.h).
#pragma once

#include <cstdint>

#include "support/gf1_ports.h"

namespace bench {

// 14 active voices (44.1 kHz), all of them looping over 8-bit data at
// different pitches, pans and volumes.
inline void start_fourteen_voices(testing_support::Gf1Ports& gf1) {
  gf1.power_up(14);
  constexpr uint32_t kLength = 0x8000;
  for (uint32_t i = 0; i < kLength; ++i) gf1.poke(i, static_cast<uint8_t>((i * 7) ^ (i >> 3)));
  for (uint8_t v = 0; v < 14; ++v) {
    gf1.start(v, v * 0x100u, kLength - v * 0x200u, static_cast<uint16_t>(275 + v * 97), (v % 3 == 0) ? 0x18 : 0x08, v,
              static_cast<uint16_t>(0xFFF0 - v * 0x100));
  }
}

}  // namespace bench
