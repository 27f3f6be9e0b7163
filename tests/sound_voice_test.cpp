/*
 * Checks the exact port sequences of the GF1 voice routines. Traces from the bound machine are
 * compared with ones built by sound_test::Expect, or registers are checked as left in FakeGf1 or
 * as read from a small local card. Each test points sound::GusBase at 240h first, because the
 * routines address every port relative to it. Card addresses travel as two location words split at
 * bit 7, and the position read joins them back.
 */
#include <gtest/gtest.h>

#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"
#include "sound_support.h"

namespace {

using sound_test::Expect;
using sound_test::FakeGf1;
using testing_support::BoundMachine;

constexpr uint16_t kBase = 0x240;

// The voice is selected twice, then the three location pairs 0A/0B, 02/03 and 04/05 are written.
// Next come the voice control with the given mode, 01h to the mix port at the base and 03h to
// register 4Ch. 0x12345 becomes 0x0246/0x8A00 and 0x20000 becomes 0x0400/0x0000.
TEST(SoundVoice, PlayVoiceWritesLocationsControlMixAndReset) {
  BoundMachine pc;
  sound::GusBase = kBase;
  pc.machine.bus.start_trace();
  sound::GUSPlayVoice(5, 0x00, 0x12345, 0x12345, 0x20000);
  const auto expected = Expect()
                            .select(kBase, 5, 2)
                            .reg16(kBase, 0x0A, 0x0246)
                            .reg16(kBase, 0x0B, 0x8A00)
                            .reg16(kBase, 0x02, 0x0246)
                            .reg16(kBase, 0x03, 0x8A00)
                            .reg16(kBase, 0x04, 0x0400)
                            .reg16(kBase, 0x05, 0x0000)
                            .reg8(kBase, 0x00, 0x00)
                            .out8(kBase, 0x01)
                            .reg8(kBase, 0x4C, 0x03)
                            .trace();
  EXPECT_EQ(pc.machine.bus.stop_trace(), expected);
}

TEST(SoundVoice, LocationWordsSplitTheAddressAtBit7) {
  struct Case {
    int32_t addr;
    uint16_t high;
    uint16_t low;
  };
  // The high word is addr >> 7 and the low word is (addr & 0x7F) << 9. 0x7F gives 0x0000/0xFE00,
  // 0x80 gives 0x0001/0x0000 and 0xFFFFF gives 0x1FFF/0xFE00.
  const Case cases[] = {{1, 0x0000, 0x0200},
                        {0x7F, 0x0000, 0xFE00},
                        {0x80, 0x0001, 0x0000},
                        {0x12345, 0x0246, 0x8A00},
                        {0xFFFFF, 0x1FFF, 0xFE00}};
  for (const Case& c : cases) {
    BoundMachine pc;
    sound::GusBase = kBase;
    FakeGf1 card(pc.machine.bus, kBase);
    sound::GUSPlayVoice(2, 0, c.addr, c.addr, c.addr);
    // All three pairs get the same split because the same address is passed for each.
    for (uint8_t reg : {0x0A, 0x02, 0x04}) EXPECT_EQ(card.voice[2][reg], c.high) << c.addr << " reg " << +reg;
    for (uint8_t reg : {0x0B, 0x03, 0x05}) EXPECT_EQ(card.voice[2][reg], c.low) << c.addr << " reg " << +reg;
  }
}

// A card that answers the current location reads with fixed words.
class LocationReader final : public pc::PortDevice {
 public:
  // Claims base+102h..105h, covering the voice select, register select and data ports. 16-bit
  // reads answer high_ after a select of 8Ah, low_ after 8Bh, and 0 otherwise.
  LocationReader(pc::PortBus& bus, uint16_t high, uint16_t low)
      : high_(high), low_(low), claim_(bus.claim(kBase + 0x102, kBase + 0x105, *this)) {}
  uint8_t read8(uint16_t) override { return 0xFF; }
  void write8(uint16_t port, uint8_t value) override {
    // Only the register select port (343h for base 240h) is tracked; voice selects are ignored.
    if (port == kBase + 0x103) select_ = value;
  }
  uint16_t read16(uint16_t) override { return select_ == 0x8A ? high_ : select_ == 0x8B ? low_ : 0; }

 private:
  uint16_t high_, low_;
  uint8_t select_ = 0;
  pc::PortClaim claim_;
};

// The expected values follow from subtracting 0xE000 from the high word in 16 bits and joining
// high << 7 with low >> 9. 0xE246 gives 0x12345, while 0x0246 wraps to 0x2246 and gives 0x112345.
// The low word's bottom 9 bits are dropped, so 0x01FF adds nothing.
TEST(SoundVoice, PositionRemovesTopBitsBySubtraction) {
  struct Case {
    uint16_t high;
    uint16_t low;
    int32_t pos;
  };
  const Case cases[] = {{0xE246, 0x8A00, 0x12345},
                        {0x0246, 0x8A00, 0x112345},
                        {0xE000, 0x01FF, 0},
                        {0xFFFF, 0xFFFF, 0xFFFFF}};
  for (const Case& c : cases) {
    BoundMachine pc;
    sound::GusBase = kBase;
    LocationReader card(pc.machine.bus, c.high, c.low);
    pc.machine.bus.start_trace();
    EXPECT_EQ(sound::VoicePos(3), c.pos) << std::hex << c.high;
    const auto expected =
        Expect().select(kBase, 3, 3).out8(0x343, 0x8A).in16(0x344, c.high).out8(0x343, 0x8B).in16(0x344, c.low).trace();
    EXPECT_EQ(pc.machine.bus.stop_trace(), expected);
  }
}

// The voice control is read through 80h on the data-high port. Bit 0x20 is cleared and 0x03 is set
// (0x28 becomes 0x0B), and the result is written twice with seven dummy reads of 300h between the
// writes.
TEST(SoundVoice, StopVoiceClearsIrqSetsStopTwiceAroundADelay) {
  BoundMachine pc;
  sound::GusBase = kBase;
  FakeGf1 card(pc.machine.bus, kBase);
  // Seeds the control value that FakeGf1 returns through the 80h read.
  card.voice[4][0x00] = 0x28;
  pc.machine.bus.start_trace();
  sound::GUSStopVoice(4);
  const auto expected = Expect()
                            .select(kBase, 4, 3)
                            .out8(0x343, 0x80)
                            .in8(0x345, 0x28)
                            .reg8(kBase, 0x00, 0x0B)
                            .delay()
                            .reg8(kBase, 0x00, 0x0B)
                            .trace();
  EXPECT_EQ(pc.machine.bus.stop_trace(), expected);
}

// The single-register voice operations: selects, register, width, value.
TEST(SoundVoice, SimpleOperationsSelectTheVoiceThenWriteOneRegister) {
  struct Case {
    const char* what;
    void (*run)();
    int selects;
    uint8_t reg;
    int width;
    uint16_t value;
  };
  // Frequency, volume and balance select the voice three times, and control selects it twice.
  // Balance and control are 8-bit writes; the others are 16-bit.
  const Case cases[] = {
      {"freq 22050 Hz", [] { sound::GUSSetFreq(6, 22050 * 11 / 441); }, 3, 0x01, 16, 550},
      {"volume", [] { sound::GUSSetVolume(6, 0xFFFF); }, 3, 0x09, 16, 0xFFFF},
      {"balance", [] { sound::GUSSetBalance(6, 7); }, 3, 0x0C, 8, 7},
      {"control", [] { sound::GUSVoiceControl(6, 0x18); }, 2, 0x00, 8, 0x18},
  };
  for (const Case& c : cases) {
    BoundMachine pc;
    sound::GusBase = kBase;
    pc.machine.bus.start_trace();
    c.run();
    Expect e;
    e.select(kBase, 6, c.selects);
    if (c.width == 16) {
      e.reg16(kBase, c.reg, c.value);
    } else {
      e.reg8(kBase, c.reg, static_cast<uint8_t>(c.value));
    }
    EXPECT_EQ(pc.machine.bus.stop_trace(), e.trace()) << c.what;
  }
}

TEST(SoundVoice, ShutdownStopsVoices0To13AndLeaves14Alone) {
  BoundMachine pc;
  sound::GusBase = kBase;
  pc.machine.bus.start_trace();
  sound::shutdowngus();
  Expect e;
  // Each of voices 0 to 13 is selected twice and gets control 02h; the exact trace match shows
  // that no higher voice is touched.
  for (uint8_t v = 0; v < 14; ++v) e.select(kBase, v, 2).reg8(kBase, 0x00, 0x02);
  EXPECT_EQ(pc.machine.bus.stop_trace(), e.trace());
}

// playonvoie stops the voice with control 02h and sets volume 0xFFFF, balance 7 and the frequency.
// It then runs GUSPlayVoice's sequence and finally writes the loop mode: 08h for loop, 10h for
// ping-pong, 18h for both. Any nonzero flag counts, as 7 and 200 show.
TEST(SoundVoice, PlayOnVoiceStopsSetsUpStartsThenSetsTheLoopMode) {
  struct Case {
    uint8_t loop, pingpong, mode;
  };
  const Case cases[] = {{0, 0, 0x00}, {1, 0, 0x08}, {0, 1, 0x10}, {1, 1, 0x18}, {7, 200, 0x18}};
  for (const Case& c : cases) {
    BoundMachine pc;
    sound::GusBase = kBase;
    pc.machine.bus.start_trace();
    // 0x100 >> 7 = 2 and 0x180 >> 7 = 3, both with a zero low word, giving the location pairs
    // below.
    sound::playonvoie(9, 0x10226, 0x100, 0x180, c.loop, c.pingpong);
    const auto expected = Expect()
                              .select(kBase, 9, 2)
                              .reg8(kBase, 0x00, 0x02)
                              .select(kBase, 9, 3)
                              .reg16(kBase, 0x09, 0xFFFF)
                              .select(kBase, 9, 3)
                              .reg8(kBase, 0x0C, 7)
                              .select(kBase, 9, 3)
                              .reg16(kBase, 0x01, 0x0226)  // low 16 bits of the value
                              .select(kBase, 9, 2)
                              .reg16(kBase, 0x0A, 0x0002)
                              .reg16(kBase, 0x0B, 0x0000)
                              .reg16(kBase, 0x02, 0x0002)
                              .reg16(kBase, 0x03, 0x0000)
                              .reg16(kBase, 0x04, 0x0003)
                              .reg16(kBase, 0x05, 0x0000)
                              .reg8(kBase, 0x00, 0x00)
                              .out8(kBase, 0x01)
                              .reg8(kBase, 0x4C, 0x03)
                              .select(kBase, 9, 2)
                              .reg8(kBase, 0x00, c.mode)
                              .trace();
    EXPECT_EQ(pc.machine.bus.stop_trace(), expected) << "loop " << +c.loop << " pingpong " << +c.pingpong;
  }
}

}  // namespace
