#include <gtest/gtest.h>

#include "pc/bus.h"

namespace {

class Latch : public pc::PortDevice {
 public:
  uint8_t read8(uint16_t port) override { return static_cast<uint8_t>(port + value); }
  void write8(uint16_t, uint8_t v) override { value = v; }
  uint8_t value = 0;
};

TEST(PortBus, UnclaimedReadsAreOpenBusAndWritesAreDropped) {
  pc::PortBus bus;
  EXPECT_EQ(bus.in8(0x300), 0xFF);
  EXPECT_EQ(bus.in16(0x300), 0xFFFF);
  bus.out8(0x300, 0x12);  // nothing answers, nothing happens
  EXPECT_EQ(bus.in8(0x300), 0xFF);
}

TEST(PortBus, ClaimedPortsReachTheDeviceUntilTheClaimEnds) {
  pc::PortBus bus;
  Latch latch;
  {
    pc::PortClaim claim = bus.claim(0x10, 0x11, latch);
    bus.out8(0x10, 5);
    EXPECT_EQ(bus.in8(0x11), 0x16);
    // A word access to a byte device is split: low byte at the port.
    EXPECT_EQ(bus.in16(0x10), 0x1615);
    bus.out16(0x10, 0x0102);  // low byte to 10h, then high byte to 11h
    EXPECT_EQ(latch.value, 0x01);
  }
  EXPECT_EQ(bus.in8(0x10), 0xFF);
}

TEST(PortBus, TraceRecordsEveryAccessInOrder) {
  pc::PortBus bus;
  Latch latch;
  auto claim = bus.claim(0x20, 0x20, latch);
  bus.start_trace();
  bus.out8(0x20, 7);
  bus.in8(0x20);
  bus.out16(0x344, 0x2345);
  bus.in8(0x300);
  const auto trace = bus.stop_trace();
  using D = pc::PortAccess::Dir;
  const std::vector<pc::PortAccess> expected = {
      {0x20, 8, 7, D::Out}, {0x20, 8, 0x27, D::In}, {0x344, 16, 0x2345, D::Out}, {0x300, 8, 0xFF, D::In}};
  EXPECT_EQ(trace, expected);
  bus.out8(0x20, 1);
  EXPECT_TRUE(bus.stop_trace().empty());
}

}  // namespace
