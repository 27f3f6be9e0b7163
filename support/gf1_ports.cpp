/*
 * Drives an emulated GF1 through its I/O ports the way a program would. Each register access first
 * writes the register number to the select port and then moves data through a data port, so two
 * accesses must not interleave. Voice registers act on whichever voice select_voice chose last.
 * Card memory is reached one byte at a time through a 24-bit address split into low and high
 * registers. Gf1Card::render splits the card's interleaved output into left and right channels.
 */
#include "support/gf1_ports.h"

#include "pc/gf1_registers.h"

namespace testing_support {

namespace ports = pc::gf1::ports;
namespace regs = pc::gf1::regs;
namespace reset = pc::gf1::reset;
namespace mix_control = pc::gf1::mix_control;

namespace {
uint16_t at(uint16_t base, uint16_t offset) { return static_cast<uint16_t>(base + offset); }
}  // namespace

void Gf1Ports::select_voice(uint8_t voice) { bus.out8(at(base, ports::kVoiceSelect), voice); }

void Gf1Ports::write8(uint8_t reg, uint8_t value) {
  bus.out8(at(base, ports::kRegisterSelect), reg);
  bus.out8(at(base, ports::kDataHigh), value);
}

void Gf1Ports::write16(uint8_t reg, uint16_t value) {
  bus.out8(at(base, ports::kRegisterSelect), reg);
  bus.out16(at(base, ports::kDataLow), value);
}

uint8_t Gf1Ports::read8(uint8_t reg) {
  bus.out8(at(base, ports::kRegisterSelect), reg);
  return bus.in8(at(base, ports::kDataHigh));
}

uint16_t Gf1Ports::read16(uint8_t reg) {
  bus.out8(at(base, ports::kRegisterSelect), reg);
  return bus.in16(at(base, ports::kDataLow));
}

void Gf1Ports::write_location(uint8_t reg, uint32_t address) {
  // The first register takes address bits 7 to 19, and reg + 1 takes bits 0 to 6 in its top seven
  // bits. For example, 0x12345 gives 0x0246 and 0x8A00.
  write16(reg, static_cast<uint16_t>((address >> 7) & 0x1FFF));
  write16(static_cast<uint8_t>(reg + 1), static_cast<uint16_t>((address & 0x7F) << 9));
}

void Gf1Ports::set_dram_address(uint32_t address) {
  write16(regs::kDramAddressLow, static_cast<uint16_t>(address & 0xFFFF));
  write8(regs::kDramAddressHigh, static_cast<uint8_t>((address >> 16) & 0xFF));
}

void Gf1Ports::poke(uint32_t address, uint8_t value) {
  set_dram_address(address);
  bus.out8(at(base, ports::kDramIo), value);
}

uint8_t Gf1Ports::peek(uint32_t address) {
  set_dram_address(address);
  return bus.in8(at(base, ports::kDramIo));
}

void Gf1Ports::upload(uint32_t address, const std::vector<int8_t>& samples) {
  // Each byte sets the address again before it is written.
  for (std::size_t i = 0; i < samples.size(); ++i) poke(address + i, static_cast<uint8_t>(samples[i]));
}

void Gf1Ports::power_up(int voices) {
  write8(regs::kReset, reset::kRun);  // out of reset: clears the DAC and IRQ bits
  write8(regs::kReset, reset::kRun | reset::kDacOn | reset::kIrqOn);
  // The low bits hold the voice count minus one, so 14 voices give 0xCD.
  write8(regs::kActiveVoices, static_cast<uint8_t>(0xC0 | (voices - 1)));
  bus.out8(at(base, ports::kMixControl), mix_control::kLineInOff);  // line out on
}

void Gf1Ports::start(uint8_t voice, uint32_t begin, uint32_t end, uint16_t fc, uint8_t control, uint8_t pan,
                     uint16_t volume) {
  select_voice(voice);
  // The voice is stopped before it is reprogrammed; writing control last starts it with every
  // register already set.
  write8(regs::kVoiceControl, pc::gf1::control::kStop);
  write16(regs::kVolume, volume);
  write8(regs::kPan, pan);
  write16(regs::kFrequency, fc);
  write_location(regs::kCurrentHigh, begin);
  write_location(regs::kStartHigh, begin);
  write_location(regs::kEndHigh, end);
  write8(regs::kVoiceControl, control);
}

Gf1Card::Stereo Gf1Card::render(std::size_t frames) {
  // The buffer starts filled with 0x5555, so any sample that render leaves unwritten keeps that
  // value.
  std::vector<int16_t> lr(2 * frames, 0x5555);
  card.render(lr.data(), frames);
  Stereo out;
  for (std::size_t i = 0; i < frames; ++i) {
    out.left.push_back(lr[2 * i]);
    out.right.push_back(lr[2 * i + 1]);
  }
  return out;
}

}  // namespace testing_support
