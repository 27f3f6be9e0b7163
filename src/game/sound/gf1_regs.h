// The GF1's register access sequences, shared by the driver's files.
//
// A register is reached by writing its number to the register select port,
// then the value through data low (16-bit registers) or data high (8-bit
// registers). Voice registers act on the voice last written to the voice
// select port. The driver's names for the ports and registers; their values
// are the card's own (pc/gf1_registers.h).
#pragma once

#include <cstdint>

#include "pc/dos.h"
#include "pc/gf1_registers.h"

namespace sound::gf1 {

// Ports, relative to the card's base.
constexpr uint16_t kMixControl = pc::gf1::ports::kMixControl;
constexpr uint16_t kVoiceSelect = pc::gf1::ports::kVoiceSelect;
constexpr uint16_t kRegisterSelect = pc::gf1::ports::kRegisterSelect;
constexpr uint16_t kDataLow = pc::gf1::ports::kDataLow;
constexpr uint16_t kDataHigh = pc::gf1::ports::kDataHigh;
constexpr uint16_t kDramData = pc::gf1::ports::kDramIo;

// Register numbers (a voice register's read form is its number + 80h).
constexpr uint8_t kVoiceControl = pc::gf1::regs::kVoiceControl;
constexpr uint8_t kFrequency = pc::gf1::regs::kFrequency;
constexpr uint8_t kStartHigh = pc::gf1::regs::kStartHigh;
constexpr uint8_t kStartLow = pc::gf1::regs::kStartLow;
constexpr uint8_t kEndHigh = pc::gf1::regs::kEndHigh;
constexpr uint8_t kEndLow = pc::gf1::regs::kEndLow;
constexpr uint8_t kVolume = pc::gf1::regs::kVolume;
constexpr uint8_t kCurrentHigh = pc::gf1::regs::kCurrentHigh;
constexpr uint8_t kCurrentLow = pc::gf1::regs::kCurrentLow;
constexpr uint8_t kPan = pc::gf1::regs::kPan;
constexpr uint8_t kActiveVoices = pc::gf1::regs::kActiveVoices;
constexpr uint8_t kDramAddressLow = pc::gf1::regs::kDramAddressLow;
constexpr uint8_t kDramAddressHigh = pc::gf1::regs::kDramAddressHigh;
constexpr uint8_t kReset = pc::gf1::regs::kReset;
constexpr uint8_t kReadForm = pc::gf1::regs::kReadForm;

// The bits of the mix control, of the reset register and of a voice's
// control register.
namespace mix_control = pc::gf1::mix_control;
namespace reset = pc::gf1::reset;
namespace control = pc::gf1::control;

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
