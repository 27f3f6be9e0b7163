// Writing the emulated GF1's registers straight through the port bus, for
// the benchmarks that drive the card without the game's driver (also built
// for WebAssembly: no other dependency than the card).
#pragma once

#include <cstdint>

#include "pc/bus.h"

namespace bench {

constexpr uint16_t kGf1Base = 0x240;

inline void gf1_write8(pc::PortBus& bus, uint8_t reg, uint8_t value) {
  bus.out8(kGf1Base + 0x103, reg);
  bus.out8(kGf1Base + 0x105, value);
}

inline void gf1_write16(pc::PortBus& bus, uint8_t reg, uint16_t value) {
  bus.out8(kGf1Base + 0x103, reg);
  bus.out16(kGf1Base + 0x104, value);
}

// A location register pair (high word, then low word) set to a byte address.
inline void gf1_write_location(pc::PortBus& bus, uint8_t reg, uint32_t address) {
  gf1_write16(bus, reg, static_cast<uint16_t>((address >> 7) & 0x1FFF));
  gf1_write16(bus, static_cast<uint8_t>(reg + 1), static_cast<uint16_t>((address & 0x7F) << 9));
}

// The card running with its output on and `voices` active voices, as the
// game's driver leaves it: out of reset with 01h (which clears the DAC and
// IRQ bits), then 07h.
inline void gf1_power_up(pc::PortBus& bus, int voices) {
  gf1_write8(bus, 0x4C, 0x01);
  gf1_write8(bus, 0x4C, 0x07);
  gf1_write8(bus, 0x0E, static_cast<uint8_t>(0xC0 | (voices - 1)));
  bus.out8(kGf1Base, 0x01);  // mix control: line out on
}

// 14 active voices (44.1 kHz), all of them looping over 8-bit data at
// different pitches, pans and volumes: the card's heaviest steady load.
inline void gf1_start_fourteen_voices(pc::PortBus& bus) {
  gf1_power_up(bus, 14);
  constexpr uint32_t kLength = 0x8000;
  for (uint32_t i = 0; i < kLength; ++i) {
    gf1_write16(bus, 0x43, static_cast<uint16_t>(i));
    gf1_write8(bus, 0x44, 0);
    bus.out8(kGf1Base + 0x107, static_cast<uint8_t>((i * 7) ^ (i >> 3)));
  }
  for (uint8_t v = 0; v < 14; ++v) {
    bus.out8(kGf1Base + 0x102, v);
    gf1_write8(bus, 0x00, 0x02);
    gf1_write16(bus, 0x09, static_cast<uint16_t>(0xFFF0 - v * 0x100));
    gf1_write8(bus, 0x0C, v);
    gf1_write16(bus, 0x01, static_cast<uint16_t>(275 + v * 97));
    gf1_write_location(bus, 0x0A, v * 0x100u);
    gf1_write_location(bus, 0x02, v * 0x100u);
    gf1_write_location(bus, 0x04, kLength - v * 0x200u);
    gf1_write8(bus, 0x00, (v % 3 == 0) ? 0x18 : 0x08);
  }
}

}  // namespace bench
