// The GF1's registers written and read through its ports, the way a DOS
// driver does (select a register at base + 103h, its data at + 104h/+ 105h,
// card memory at + 107h), and a card alone on a port bus of its own, for the
// card's tests and benchmarks and the expected port sequences of the
// driver's tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/bus.h"
#include "pc/gf1.h"

namespace testing_support {

class Gf1Ports {
 public:
  Gf1Ports(pc::PortBus& bus, uint16_t base) : bus(bus), base(base) {}

  void select_voice(uint8_t voice);
  void write8(uint8_t reg, uint8_t value);
  void write16(uint8_t reg, uint16_t value);
  uint8_t read8(uint8_t reg);
  uint16_t read16(uint8_t reg);

  // A location register pair (high word at `reg`, low word at `reg` + 1)
  // set to a byte address.
  void write_location(uint8_t reg, uint32_t address);

  // Card memory, one byte at a time through the DRAM address registers.
  void set_dram_address(uint32_t address);
  void poke(uint32_t address, uint8_t value);
  uint8_t peek(uint32_t address);
  void upload(uint32_t address, const std::vector<int8_t>& samples);

  // The card running with its output on and `voices` active voices, as the
  // game's driver leaves it: out of reset with 01h, then 07h.
  void power_up(int voices = 14);

  // Starts `voice` on begin..end as a driver does: stop, volume, pan,
  // frequency, locations, then the control byte.
  void start(uint8_t voice, uint32_t begin, uint32_t end, uint16_t fc, uint8_t control = 0x00, uint8_t pan = 0,
             uint16_t volume = 0xFFFF);

  pc::PortBus& bus;
  uint16_t base;
};

namespace detail {
// Holds the bus, so that it is built before the writers that keep it.
struct OwnBus {
  pc::PortBus own_bus;
};
}  // namespace detail

// A GF1 card on a port bus of its own, with the writers above.
class Gf1Card : private detail::OwnBus, public Gf1Ports {
 public:
  explicit Gf1Card(pc::Gf1Config config = {}) : Gf1Ports(own_bus, config.base_port), card(own_bus, config) {}

  // Renders `frames` frames; left and right apart.
  struct Stereo {
    std::vector<int> left;
    std::vector<int> right;
  };
  Stereo render(std::size_t frames);

  pc::Gf1 card;
};

}  // namespace testing_support
