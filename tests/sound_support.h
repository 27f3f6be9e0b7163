// Shared by the sound driver's tests: port trace expectations and a small
// scripted stand-in for the card. The bound machine, the temporary directory
// and the WAV files come from the shared support (support/).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <ostream>
#include <vector>

#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"
#include "pc/bus.h"
#include "pc/clock.h"
#include "pc/gf1_registers.h"
#include "pc/halt.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "support/bound_machine.h"
#include "support/gf1_ports.h"
#include "support/temp_dir.h"
#include "support/wav_file.h"

namespace pc {
inline void PrintTo(const PortAccess& a, std::ostream* os) {
  char text[48];
  std::snprintf(text, sizeof text, "%s%u %03Xh %s %04Xh", a.dir == PortAccess::Dir::In ? "in" : "out",
                static_cast<unsigned>(a.width), static_cast<unsigned>(a.port),
                a.dir == PortAccess::Dir::In ? "->" : "<-", static_cast<unsigned>(a.value));
  *os << text;
}
}  // namespace pc

namespace sound_test {

namespace ports = pc::gf1::ports;
namespace regs = pc::gf1::regs;

using Trace = std::vector<pc::PortAccess>;

// Builds an expected port sequence.
class Expect {
 public:
  Expect& out8(uint16_t port, uint8_t value) { return add(port, 8, value, pc::PortAccess::Dir::Out); }
  Expect& out16(uint16_t port, uint16_t value) { return add(port, 16, value, pc::PortAccess::Dir::Out); }
  Expect& in8(uint16_t port, uint8_t value) { return add(port, 8, value, pc::PortAccess::Dir::In); }
  Expect& in16(uint16_t port, uint16_t value) { return add(port, 16, value, pc::PortAccess::Dir::In); }
  // The driver's register sequences, relative to `base`.
  Expect& reg8(uint16_t base, uint8_t reg, uint8_t value) {
    return written(base, [&](testing_support::Gf1Ports& gf1) { gf1.write8(reg, value); });
  }
  Expect& reg16(uint16_t base, uint8_t reg, uint16_t value) {
    return written(base, [&](testing_support::Gf1Ports& gf1) { gf1.write16(reg, value); });
  }
  Expect& select(uint16_t base, uint8_t voice, int times) {
    for (int i = 0; i < times; ++i) out8(static_cast<uint16_t>(base + ports::kVoiceSelect), voice);
    return *this;
  }
  // Seven reads of 300h, where nothing answers.
  Expect& delay() {
    for (int i = 0; i < 7; ++i) in8(0x300, 0xFF);
    return *this;
  }
  Trace trace() const { return accesses_; }

 private:
  // What the shared register writers put on an empty bus.
  template <typename Write>
  Expect& written(uint16_t base, Write write) {
    pc::PortBus bus;
    testing_support::Gf1Ports gf1(bus, base);
    bus.start_trace();
    write(gf1);
    const Trace trace = bus.stop_trace();
    accesses_.insert(accesses_.end(), trace.begin(), trace.end());
    return *this;
  }
  Expect& add(uint16_t port, uint8_t width, uint16_t value, pc::PortAccess::Dir dir) {
    accesses_.push_back({port, width, value, dir});
    return *this;
  }
  Trace accesses_;
};

// A stand-in for the GF1 with just what the driver reads back: card memory
// (fitted in `memory_bytes`, unfitted banks drop writes and read 00h), the
// registers as last written, and a scripted current position. Claims
// base + 000h and base + 102h..107h, as the card does.
class FakeGf1 final : public pc::PortDevice {
 public:
  FakeGf1(pc::PortBus& bus, uint16_t base, uint32_t memory_bytes = 0x100000)
      : dram(0x100000, 0),
        base_(base),
        fitted_(memory_bytes),
        mix_claim_(bus.claim(base, base, *this)),
        reg_claim_(bus.claim(static_cast<uint16_t>(base + ports::kVoiceSelect),
                             static_cast<uint16_t>(base + ports::kDramIo), *this)) {}

  uint8_t read8(uint16_t port) override {
    switch (port - base_) {
      case ports::kDataHigh:
        return static_cast<uint8_t>(read_register() >> 8);
      case ports::kDataLow:
        return static_cast<uint8_t>(read_register());
      case ports::kDramIo:
        return dram_address_ < fitted_ ? dram[dram_address_] : 0x00;
      default:
        return 0xFF;
    }
  }
  uint16_t read16(uint16_t port) override {
    if (port - base_ == ports::kDataLow) return read_register();
    return PortDevice::read16(port);
  }
  void write8(uint16_t port, uint8_t value) override {
    switch (port - base_) {
      case ports::kMixControl:
        mix_control = value;
        break;
      case ports::kVoiceSelect:
        voice_ = value & 0x1F;
        break;
      case ports::kRegisterSelect:
        select_ = value;
        break;
      case ports::kDataLow:  // low half of a 16-bit register, committed by +105h
        low_byte_ = value;
        break;
      case ports::kDataHigh:
        write_register(value, static_cast<uint16_t>(low_byte_ | (value << 8)));
        break;
      case ports::kDramIo:
        if (dram_address_ < fitted_) dram[dram_address_] = value;
        ++dram_writes;
        break;
      default:
        break;
    }
  }
  void write16(uint16_t port, uint16_t value) override {
    if (port - base_ == ports::kDataLow) {
      write_register(static_cast<uint8_t>(value >> 8), value);
    } else {
      PortDevice::write16(port, value);
    }
  }

  // Voice registers by write number (16-bit registers whole, 8-bit ones in
  // the low byte) and global registers by number.
  std::array<std::array<uint16_t, 16>, 32> voice{};
  std::array<uint16_t, 256> global{};
  uint8_t mix_control = 0x0B;
  std::vector<uint8_t> dram;
  int dram_writes = 0;
  // Positions (byte addresses) that successive reads of the current
  // location give; when it runs out, the location registers are read.
  std::deque<uint32_t> position_script;
  int position_reads = 0;

 private:
  static bool is_16bit(uint8_t reg) {
    return reg != regs::kVoiceControl && reg != regs::kPan && reg != regs::kActiveVoices &&
           reg != regs::kDramAddressHigh && reg != regs::kReset;
  }

  void write_register(uint8_t high, uint16_t word) {
    const uint16_t value = is_16bit(select_) ? word : high;
    if (select_ < pc::gf1::kVoiceRegisters) {  // 0Eh and up are the card's own
      voice[voice_][select_] = value;
    } else {
      global[select_] = value;
      if (select_ == regs::kDramAddressLow || select_ == regs::kDramAddressHigh) {
        dram_address_ = ((global[regs::kDramAddressHigh] & 0x0Fu) << 16) | global[regs::kDramAddressLow];
      }
    }
  }

  uint16_t read_register() {
    const auto reg = static_cast<uint8_t>(select_ & ~regs::kReadForm);
    if (select_ < regs::kReadForm || reg >= 0x10) return 0xFFFF;
    if (reg == regs::kCurrentHigh) {
      ++position_reads;
      uint32_t pos = (voice[voice_][regs::kCurrentHigh] & 0x1FFFu) << 7 | voice[voice_][regs::kCurrentLow] >> 9;
      if (!position_script.empty()) {
        pos = position_script.front();
        position_script.pop_front();
      }
      latched_low_ = static_cast<uint16_t>((pos & 0x7F) << 9);
      return static_cast<uint16_t>(0xE000 | ((pos >> 7) & 0x1FFF));
    }
    if (reg == regs::kCurrentLow) return latched_low_;
    if (reg == regs::kVoiceControl)
      return static_cast<uint16_t>(voice[voice_][regs::kVoiceControl] << 8);  // read through data high
    return voice[voice_][reg];
  }

  uint16_t base_;
  uint32_t fitted_;
  uint8_t voice_ = 0;
  uint8_t select_ = 0;
  uint8_t low_byte_ = 0;
  uint16_t latched_low_ = 0;
  uint32_t dram_address_ = 0;

 public:
  // Declared last: the claims end before the card's state goes.
  pc::PortClaim mix_claim_;
  pc::PortClaim reg_claim_;
};

}  // namespace sound_test
