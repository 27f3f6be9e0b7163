// A GF1 card on its own port bus, driven through its ports the way a DOS
// driver does, for the card's tests.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/bus.h"
#include "pc/gf1.h"

namespace gf1_test {

class TestCard {
 public:
  explicit TestCard(pc::Gf1Config config = {}) : card(bus, config), base(config.base_port) {}

  void select_voice(uint8_t voice) { bus.out8(base + 0x102, voice); }
  void write16(uint8_t reg, uint16_t value) {
    bus.out8(base + 0x103, reg);
    bus.out16(base + 0x104, value);
  }
  void write8(uint8_t reg, uint8_t value) {
    bus.out8(base + 0x103, reg);
    bus.out8(base + 0x105, value);
  }
  uint16_t read16(uint8_t reg) {
    bus.out8(base + 0x103, reg);
    return bus.in16(base + 0x104);
  }
  uint8_t read8(uint8_t reg) {
    bus.out8(base + 0x103, reg);
    return bus.in8(base + 0x105);
  }

  void set_dram_address(uint32_t address) {
    write16(0x43, static_cast<uint16_t>(address & 0xFFFF));
    write8(0x44, static_cast<uint8_t>((address >> 16) & 0xFF));
  }
  void poke(uint32_t address, uint8_t value) {
    set_dram_address(address);
    bus.out8(base + 0x107, value);
  }
  uint8_t peek(uint32_t address) {
    set_dram_address(address);
    return bus.in8(base + 0x107);
  }
  void upload(uint32_t address, const std::vector<int8_t>& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i) poke(address + i, static_cast<uint8_t>(samples[i]));
  }

  // A location register pair (high at `reg`, low at `reg` + 1).
  void write_location(uint8_t reg, uint32_t address) {
    write16(reg, static_cast<uint16_t>((address >> 7) & 0x1FFF));
    write16(reg + 1, static_cast<uint16_t>((address & 0x7F) << 9));
  }

  // The card running with its output on, `voices` active voices. As the
  // game's driver does: the write that starts the card clears the DAC and
  // IRQ bits, a second one sets them.
  void power_up(int voices = 14) {
    write8(0x4C, 0x01);
    write8(0x4C, 0x07);
    write8(0x0E, static_cast<uint8_t>(0xC0 | (voices - 1)));
    bus.out8(base, 0x01);  // mix control: line out on
  }

  // Starts `voice` on begin..end as a driver does: stop, volume, pan,
  // frequency, locations, then the control byte.
  void start(uint8_t voice, uint32_t begin, uint32_t end, uint16_t fc, uint8_t control = 0x00,
             uint8_t pan = 0, uint16_t volume = 0xFFFF) {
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

  // Renders `frames` frames; returns left and right apart.
  struct Stereo {
    std::vector<int> left;
    std::vector<int> right;
  };
  Stereo render(std::size_t frames) {
    std::vector<int16_t> lr(2 * frames, 0x5555);
    card.render(lr.data(), frames);
    Stereo out;
    for (std::size_t i = 0; i < frames; ++i) {
      out.left.push_back(lr[2 * i]);
      out.right.push_back(lr[2 * i + 1]);
    }
    return out;
  }

  pc::PortBus bus;
  pc::Gf1 card;
  uint16_t base;
};

}  // namespace gf1_test
