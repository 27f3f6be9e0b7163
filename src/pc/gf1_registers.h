// The GF1's ports and registers by name: the one map that the card
// (pc/gf1*), the game's driver and the tests' port writers share.
//
// A register is reached by writing its number to the register select port,
// then its value through data low (a 16-bit register, as one word) or data
// high (an 8-bit register). Voice registers act on the voice last written to
// the voice select port. What the card does with each: gf1.h, gf1_voice.h.
#pragma once

#include <cstdint>

namespace pc::gf1 {

// Port offsets from the card's base (2X0h).
namespace ports {
constexpr uint16_t kMixControl = 0x000;      // write-only (see mix_control)
constexpr uint16_t kVoiceSelect = 0x102;     // the voice (bits 0-4) that voice registers reach
constexpr uint16_t kRegisterSelect = 0x103;  // a register number, or its read form
constexpr uint16_t kDataLow = 0x104;         // a whole 16-bit register as a word, or its low byte
constexpr uint16_t kDataHigh = 0x105;        // 8-bit registers; the byte that commits a write
constexpr uint16_t kDramIo = 0x107;          // the byte of card memory at the DRAM address
}  // namespace ports

// Register numbers. A register is read through its number + kReadForm.
namespace regs {
// The selected voice's (see gf1_voice.h).
constexpr uint8_t kVoiceControl = 0x00;  // 8-bit (see control)
constexpr uint8_t kFrequency = 0x01;
constexpr uint8_t kStartHigh = 0x02;
constexpr uint8_t kStartLow = 0x03;
constexpr uint8_t kEndHigh = 0x04;
constexpr uint8_t kEndLow = 0x05;
constexpr uint8_t kRampRate = 0x06;
constexpr uint8_t kRampStart = 0x07;
constexpr uint8_t kRampEnd = 0x08;
constexpr uint8_t kVolume = 0x09;
constexpr uint8_t kCurrentHigh = 0x0A;
constexpr uint8_t kCurrentLow = 0x0B;
constexpr uint8_t kPan = 0x0C;  // 8-bit
constexpr uint8_t kRampControl = 0x0D;
// The card's.
constexpr uint8_t kActiveVoices = 0x0E;     // 8-bit: bits 0-5 = voices - 1
constexpr uint8_t kDramAddressLow = 0x43;   // address bits 0-15
constexpr uint8_t kDramAddressHigh = 0x44;  // 8-bit: address bits 16-19 in bits 0-3
constexpr uint8_t kReset = 0x4C;            // 8-bit (see reset)

constexpr uint8_t kReadForm = 0x80;
}  // namespace regs

constexpr int kVoiceRegisters = 0x0E;  // 00h..0Dh are the selected voice's

// Bits of the mix control port (power-on 0Bh).
namespace mix_control {
constexpr uint8_t kLineInOff = 0x01;
constexpr uint8_t kLineOutOff = 0x02;
constexpr uint8_t kMicOn = 0x04;
constexpr uint8_t kLatches = 0x08;  // IRQ/DMA latches
}  // namespace mix_control

// Bits of the reset register.
namespace reset {
constexpr uint8_t kRun = 0x01;  // 0: master reset
constexpr uint8_t kDacOn = 0x02;
constexpr uint8_t kIrqOn = 0x04;
}  // namespace reset

// Bits of a voice's control register.
namespace control {
constexpr uint8_t kStopped = 0x01;
constexpr uint8_t kStop = 0x02;
constexpr uint8_t k16Bit = 0x04;
constexpr uint8_t kLoop = 0x08;
constexpr uint8_t kBidirectional = 0x10;
constexpr uint8_t kIrqEnable = 0x20;
constexpr uint8_t kDecreasing = 0x40;
constexpr uint8_t kIrqPending = 0x80;
}  // namespace control

}  // namespace pc::gf1
