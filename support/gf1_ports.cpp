#include "support/gf1_ports.h"

namespace testing_support {

void Gf1Ports::select_voice(uint8_t voice) { bus.out8(base + 0x102, voice); }

void Gf1Ports::write8(uint8_t reg, uint8_t value) {
  bus.out8(base + 0x103, reg);
  bus.out8(base + 0x105, value);
}

void Gf1Ports::write16(uint8_t reg, uint16_t value) {
  bus.out8(base + 0x103, reg);
  bus.out16(base + 0x104, value);
}

uint8_t Gf1Ports::read8(uint8_t reg) {
  bus.out8(base + 0x103, reg);
  return bus.in8(base + 0x105);
}

uint16_t Gf1Ports::read16(uint8_t reg) {
  bus.out8(base + 0x103, reg);
  return bus.in16(base + 0x104);
}

void Gf1Ports::write_location(uint8_t reg, uint32_t address) {
  write16(reg, static_cast<uint16_t>((address >> 7) & 0x1FFF));
  write16(static_cast<uint8_t>(reg + 1), static_cast<uint16_t>((address & 0x7F) << 9));
}

void Gf1Ports::set_dram_address(uint32_t address) {
  write16(0x43, static_cast<uint16_t>(address & 0xFFFF));
  write8(0x44, static_cast<uint8_t>((address >> 16) & 0xFF));
}

void Gf1Ports::poke(uint32_t address, uint8_t value) {
  set_dram_address(address);
  bus.out8(base + 0x107, value);
}

uint8_t Gf1Ports::peek(uint32_t address) {
  set_dram_address(address);
  return bus.in8(base + 0x107);
}

void Gf1Ports::upload(uint32_t address, const std::vector<int8_t>& samples) {
  for (std::size_t i = 0; i < samples.size(); ++i) poke(address + i, static_cast<uint8_t>(samples[i]));
}

void Gf1Ports::power_up(int voices) {
  write8(0x4C, 0x01);  // out of reset: clears the DAC and IRQ bits
  write8(0x4C, 0x07);
  write8(0x0E, static_cast<uint8_t>(0xC0 | (voices - 1)));
  bus.out8(base, 0x01);  // mix control: line out on
}

void Gf1Ports::start(uint8_t voice, uint32_t begin, uint32_t end, uint16_t fc, uint8_t control, uint8_t pan,
                     uint16_t volume) {
  select_voice(voice);
  write8(0x00, 0x02);
  write16(0x09, volume);
  write8(0x0C, pan);
  write16(0x01, fc);
  write_location(0x0A, begin);
  write_location(0x02, begin);
  write_location(0x04, end);
  write8(0x00, control);
}

Gf1Card::Stereo Gf1Card::render(std::size_t frames) {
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
