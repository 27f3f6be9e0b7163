// The GF1's register access sequences, shared by the driver's files.
//
// Ports, relative to the card's base: +000h mix control, +102h voice select,
// +103h register select, +104h data low (16-bit), +105h data high (8-bit),
// +107h DRAM I/O. A register is reached by writing its number to the
// register select port, then the value through data low (16-bit registers)
// or data high (8-bit registers). Voice registers act on the voice last
// written to the voice select port.
#pragma once

#include <cstdint>

#include "pc/dos.h"

namespace sound::gf1 {

constexpr uint16_t kMixControl = 0x000;
constexpr uint16_t kVoiceSelect = 0x102;
constexpr uint16_t kRegisterSelect = 0x103;
constexpr uint16_t kDataLow = 0x104;
constexpr uint16_t kDataHigh = 0x105;
constexpr uint16_t kDramData = 0x107;

// Register numbers (a voice register's read form is its number + 80h).
constexpr uint8_t kVoiceControl = 0x00;
constexpr uint8_t kFrequency = 0x01;
constexpr uint8_t kStartHigh = 0x02;
constexpr uint8_t kStartLow = 0x03;
constexpr uint8_t kEndHigh = 0x04;
constexpr uint8_t kEndLow = 0x05;
constexpr uint8_t kVolume = 0x09;
constexpr uint8_t kCurrentHigh = 0x0A;
constexpr uint8_t kCurrentLow = 0x0B;
constexpr uint8_t kPan = 0x0C;
constexpr uint8_t kActiveVoices = 0x0E;
constexpr uint8_t kDramAddressLow = 0x43;
constexpr uint8_t kDramAddressHigh = 0x44;
constexpr uint8_t kReset = 0x4C;
constexpr uint8_t kReadForm = 0x80;

inline uint16_t port(uint16_t base, uint16_t offset) { return static_cast<uint16_t>(base + offset); }

inline void write8(uint16_t base, uint8_t reg, uint8_t value) {
  dos::outp(port(base, kRegisterSelect), reg);
  dos::outp(port(base, kDataHigh), value);
}

inline void write16(uint16_t base, uint8_t reg, uint16_t value) {
  dos::outp(port(base, kRegisterSelect), reg);
  dos::outpw(port(base, kDataLow), value);
}

inline uint8_t read8(uint16_t base, uint8_t reg) {
  dos::outp(port(base, kRegisterSelect), reg);
  return dos::inp(port(base, kDataHigh));
}

inline uint16_t read16(uint16_t base, uint8_t reg) {
  dos::outp(port(base, kRegisterSelect), reg);
  return dos::inpw(port(base, kDataLow));
}

// The voice select write, repeated as each voice operation does.
inline void select_voice(uint16_t base, uint8_t voice, int times) {
  for (int i = 0; i < times; ++i) dos::outp(port(base, kVoiceSelect), voice);
}

// Points the DRAM I/O port at card address `loc`: bits 0-15 to register
// 43h, bits 16-23 to register 44h.
inline void set_dram_address(uint16_t base, int32_t loc) {
  const auto bits = static_cast<uint32_t>(loc);
  write16(base, kDramAddressLow, static_cast<uint16_t>(bits & 0xFFFF));
  write8(base, kDramAddressHigh, static_cast<uint8_t>((bits >> 16) & 0xFF));
}

}  // namespace sound::gf1
