/*
 * Checks the sound driver's lowest port routines by tracing every port access on the emulated bus
 * and comparing it with a sequence built through Expect. A DRAM address is set in two steps:
 * register 43h takes the low 16 bits as a word at base + 104h, then register 44h takes bits 16 to
 * 23 at base + 105h, each register first selected at base + 103h. Only then is the byte written or
 * read at base + 107h. GUSPoke and GUSPeek take their base from the GusBase global, so each test
 * sets it first, while GUSSpeedPoke takes its base as an argument; FakeGf1 answers at a base and
 * keeps a dram array, so tests can see where bytes land.
 */
#include <gtest/gtest.h>

#include "game/sound/gus.h"
#include "game/sound/pok.h"
#include "sound_support.h"

namespace {

using sound_test::Expect;
using testing_support::BoundMachine;

TEST(SoundAccess, PokeWritesAddressHalvesThenTheByte) {
  BoundMachine pc;
  sound::GusBase = 0x240;
  pc.machine.bus.start_trace();
  // With base 240h the ports are 343h to 347h; address 12345h splits into a low word 2345h and a
  // high byte 01h.
  sound::GUSPoke(0x12345, 0x7F);
  const auto expected = Expect()
                            .out8(0x343, 0x43)
                            .out16(0x344, 0x2345)
                            .out8(0x343, 0x44)
                            .out8(0x345, 0x01)
                            .out8(0x347, 0x7F)
                            .trace();
  EXPECT_EQ(pc.machine.bus.stop_trace(), expected);
}

TEST(SoundAccess, PeekSetsTheAddressThenReadsDramOnce) {
  BoundMachine pc;
  sound::GusBase = 0x220;
  sound_test::FakeGf1 card(pc.machine.bus, 0x220);
  card.dram[0x12345] = 0x5A;
  pc.machine.bus.start_trace();
  // The card is at 220h, so the same address setup goes to 323h to 325h, followed by exactly one
  // read of 327h that returns the stored 5Ah.
  EXPECT_EQ(sound::GUSPeek(0x12345), 0x5A);
  const auto expected =
      Expect().out8(0x323, 0x43).out16(0x324, 0x2345).out8(0x323, 0x44).out8(0x325, 0x01).in8(0x327, 0x5A).trace();
  EXPECT_EQ(pc.machine.bus.stop_trace(), expected);
}

// The address high byte keeps bits 16-23 only.
TEST(SoundAccess, AddressHalvesForAnyAddress) {
  struct Case {
    int32_t loc;
    uint16_t low;
    uint8_t high;
  };
  // Worked splits: FFFFFh gives FFFFh and 0Fh; 7F12345h gives 2345h and F1h, the 7 being dropped;
  // -1 gives FFFFh and FFh from its all-ones bits.
  const Case cases[] = {{0, 0, 0},
                        {0xFFFFF, 0xFFFF, 0x0F},
                        {0x40000, 0x0000, 0x04},
                        {0x7F12345, 0x2345, 0xF1},
                        {-1, 0xFFFF, 0xFF}};
  for (const Case& c : cases) {
    BoundMachine pc;
    sound::GusBase = 0x260;
    pc.machine.bus.start_trace();
    sound::GUSPoke(c.loc, 0x11);
    const auto expected =
        Expect().out8(0x363, 0x43).out16(0x364, c.low).out8(0x363, 0x44).out8(0x365, c.high).out8(0x367, 0x11).trace();
    EXPECT_EQ(pc.machine.bus.stop_trace(), expected) << "address " << c.loc;
  }
}

TEST(SoundAccess, DelayIsSevenReadsOfPort300WhateverTheBase) {
  // Base 0 is included, so the expected delay trace cannot depend on GusBase.
  for (uint16_t base : {0, 0x220, 0x280}) {
    BoundMachine pc;
    sound::GusBase = base;
    pc.machine.bus.start_trace();
    sound::GUSDelay();
    EXPECT_EQ(pc.machine.bus.stop_trace(), Expect().delay().trace()) << "base " << base;
  }
}

// Records whether interrupts were enabled at each DRAM write.
class InterruptProbe final : public pc::PortDevice {
 public:
  // Claims only port 267h, the data port that GUSSpeedPoke reaches from the base argument 160h
  // (160h + 107h).
  explicit InterruptProbe(pc::Machine& m) : machine_(m), claim_(m.bus.claim(0x267, 0x267, *this)) {}
  uint8_t read8(uint16_t) override { return 0xFF; }
  void write8(uint16_t, uint8_t) override { enabled_at_write.push_back(machine_.interrupts_enabled); }
  std::vector<bool> enabled_at_write;

 private:
  pc::Machine& machine_;
  pc::PortClaim claim_;
};

TEST(SoundAccess, SpeedPokeUsesItsOwnBaseWithInterruptsOffAndOnAgainAfter) {
  BoundMachine pc;
  sound::GusBase = 0x240;  // not used: the port comes from the argument
  InterruptProbe probe(pc.machine);
  pc.machine.bus.start_trace();
  // Address ABCDEh splits into BCDEh and 0Ah, sent to ports 263h to 267h, which come from the
  // argument 160h and not from GusBase.
  sound::GUSSpeedPoke(0x160, 0xABCDE, 0x42);
  const auto expected =
      Expect().out8(0x263, 0x43).out16(0x264, 0xBCDE).out8(0x263, 0x44).out8(0x265, 0x0A).out8(0x267, 0x42).trace();
  EXPECT_EQ(pc.machine.bus.stop_trace(), expected);
  // Exactly one DRAM write was seen, and interrupts were off while it happened.
  EXPECT_EQ(probe.enabled_at_write, std::vector<bool>{false});
  EXPECT_TRUE(pc.machine.interrupts_enabled);
}

TEST(SoundAccess, PokedBytesLandInCardMemory) {
  BoundMachine pc;
  sound::GusBase = 0x240;
  sound_test::FakeGf1 card(pc.machine.bus, 0x240);
  // Address FFFFEh sits near the top of a 1 MB card, so the high byte 0Fh must reach the card
  // intact.
  sound::GUSPoke(0x00001, 0x80);
  sound::GUSPoke(0xFFFFE, 0x7F);
  sound::GUSSpeedPoke(0x240, 0x54321, 0x33);
  EXPECT_EQ(card.dram[0x00001], 0x80);
  EXPECT_EQ(card.dram[0xFFFFE], 0x7F);
  EXPECT_EQ(card.dram[0x54321], 0x33);
  EXPECT_EQ(sound::GUSPeek(0x54321), 0x33);
}

}  // namespace
