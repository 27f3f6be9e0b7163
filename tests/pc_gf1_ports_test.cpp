// The GF1 card seen from its ports: claims, register access, card memory.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "support/gf1_ports.h"

namespace {

using testing_support::Gf1Card;

// The refused sizes fall outside the accepted set of 256, 512, 768 and 1024 KB. 0 and 128 are
// below it, 255, 300 and 640 fall between its steps, and 1280 and 2048 are above it. Each bad
// config pairs the bad field with a value that is accepted elsewhere, so only that one field can
// cause the throw.
TEST(Gf1Config, RefusesMemorySizesAndBasesTheCardCannotHave) {
  pc::PortBus bus;
  for (uint32_t kb : {0u, 128u, 255u, 300u, 1280u, 2048u}) {
    EXPECT_THROW(pc::Gf1(bus, {0x240, kb}), std::invalid_argument) << kb << " KB";
  }
  // Only 220h and 240h are accepted anywhere in these tests; 245h is refused even though it lies
  // between them.
  for (uint16_t base : {0x000, 0x1F0, 0x245, 0x290, 0x300}) {
    EXPECT_THROW(pc::Gf1(bus, {base, 1024}), std::invalid_argument) << std::hex << base;
  }
  // FAIL() inside the try turns an accepted config into a test failure. The catch checks that the
  // message names the refused value, spelled as the test spells it.
  try {
    pc::Gf1 card(bus, {0x240, 640});
    FAIL() << "640 KB accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("640"), std::string::npos) << e.what();
  }
  try {
    pc::Gf1 card(bus, {0x2C0, 1024});
    FAIL() << "2C0h accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("2C0h"), std::string::npos) << e.what();
  }
  // Each card is destroyed at the end of its iteration, so the ports at 220h are claimed four
  // times in a row; this relies on destruction giving the claim back.
  for (uint32_t kb : {256u, 512u, 768u, 1024u}) {
    pc::Gf1 card(bus, {0x220, kb});  // a refused card left no claim behind
    EXPECT_EQ(card.memory_bytes(), kb * 1024);
  }
}

// With base 220h, the ports read back here are base+102h (voice select) and base+103h (register
// select). The open-bus list holds base+1, +6, +8, +100h, +101h and +106h, plus an unrelated 300h,
// and all of them must read FFh.
TEST(Gf1Ports, ClaimsOnlyThePortsTheCardDecodesAndReleasesThem) {
  pc::PortBus bus;
  {
    pc::Gf1 card(bus, {0x220, 1024});
    bus.out8(0x323, 0x43);  // register select, read back
    EXPECT_EQ(bus.in8(0x323), 0x43);
    bus.out8(0x322, 0x05);
    EXPECT_EQ(bus.in8(0x322), 0x05);
    // Not the card's: open bus.
    for (uint16_t port : {0x221, 0x226, 0x228, 0x320, 0x321, 0x326, 0x300}) {
      EXPECT_EQ(bus.in8(port), 0xFF) << std::hex << port;
    }
    EXPECT_EQ(bus.in8(0x220), 0xFF);  // mix control is write-only
  }
  // The block has ended and the card with it, so register select (323h) and card memory data
  // (327h) now read as open bus.
  EXPECT_EQ(bus.in8(0x323), 0xFF);
  EXPECT_EQ(bus.in8(0x327), 0xFF);
  pc::Gf1 again(bus, {0x220, 1024});  // the ports are free again
}

// Card memory is split into 256 KB banks, 40000h apart; each bank gets one byte at offset 1234h
// and one at its last byte, 3FFFFh. A bank is fitted when it starts below the size, so 768 KB fits
// banks 0 to 80000h and bank C0000h reads 00h.
TEST(Gf1Memory, FittedBanksKeepWhatIsWrittenUnfittedOnesReadZero) {
  const uint32_t banks[] = {0x00000, 0x40000, 0x80000, 0xC0000};
  for (uint32_t kb : {256u, 512u, 768u, 1024u}) {
    Gf1Card t({0x240, kb});
    for (uint32_t bank : banks) {
      EXPECT_EQ(t.peek(bank + 0x1234), 0x00) << "memory starts zeroed";
      t.poke(bank + 0x1234, 0xAA);
      t.poke(bank + 0x3FFFF, 0x55);
    }
    for (uint32_t bank : banks) {
      const bool fitted = bank < kb * 1024;
      EXPECT_EQ(t.peek(bank + 0x1234), fitted ? 0xAA : 0x00) << kb << " KB, bank " << std::hex << bank;
      EXPECT_EQ(t.peek(bank + 0x3FFFF), fitted ? 0x55 : 0x00) << kb << " KB, bank " << std::hex << bank;
      // peek_dram reads the card's storage directly, so the port view and the stored bytes must
      // agree.
      EXPECT_EQ(t.card.peek_dram(bank + 0x1234), fitted ? 0xAA : 0x00);
    }
    // No mirroring: the first bank was not touched by writes to missing ones.
    EXPECT_EQ(t.peek(0x01234), 0xAA);
  }
}

TEST(Gf1Memory, AddressHasTwentyBitsAndDoesNotMoveOn) {
  Gf1Card t;
  // 44h keeps its low 4 bits: 10h is bank 0 again, 1Fh is F0000h.
  t.poke(0x100000, 0x11);
  EXPECT_EQ(t.card.peek_dram(0x00000), 0x11);
  t.poke(0x1F0001, 0x22);
  EXPECT_EQ(t.card.peek_dram(0xF0001), 0x22);
  // FFFFFh is the highest address 20 bits reach, and it keeps its byte like any other.
  t.poke(0xFFFFF, 0x33);
  EXPECT_EQ(t.peek(0xFFFFF), 0x33);
  // No auto-increment: two accesses reach the same byte.
  t.set_dram_address(0x12345);
  t.bus.out8(t.base + 0x107, 0x44);
  t.bus.out8(t.base + 0x107, 0x45);
  EXPECT_EQ(t.bus.in8(t.base + 0x107), 0x45);
  EXPECT_EQ(t.bus.in8(t.base + 0x107), 0x45);
  // The neighbour 12346h still reads 00h, which shows that neither write stepped the address on.
  EXPECT_EQ(t.card.peek_dram(0x12346), 0x00);
  // The address registers read back.
  EXPECT_EQ(t.read16(0x43), 0x2345);
  EXPECT_EQ(t.read8(0x44), 0x01);
}

// Rates are given for 14, 15, 16, 28 and 32 voices. Counts below 14 play at the 14-voice rate and
// counts above 32 at the 32-voice rate; for example, 64 voices is written as C0h|3Fh = FFh and
// gives 19293 Hz.
TEST(Gf1ActiveVoices, SetTheOutputRate) {
  struct Case {
    int written_voices;  // N as the register holds it (N - 1 in bits 0-5)
    int rate_hz;
  };
  const Case cases[] = {{14, 44'100}, {15, 41'160}, {16, 38'587}, {28, 22'050},
                        {32, 19'293}, {13, 44'100}, {1, 44'100},  {33, 19'293}, {64, 19'293}};
  for (const Case& c : cases) {
    Gf1Card t;
    const auto value = static_cast<uint8_t>(0xC0 | (c.written_voices - 1));
    t.write8(0x0E, value);
    EXPECT_EQ(t.card.rate_hz(), c.rate_hz) << c.written_voices << " voices";
    // The register is read as 8Eh, its write number plus 80h, and returns the written byte
    // unchanged, top two bits and out-of-range counts included.
    EXPECT_EQ(t.read8(0x8E), value);
  }
  EXPECT_EQ(Gf1Card().card.rate_hz(), 44'100) << "power-on: 14 voices";
}

TEST(Gf1Registers, CurrentLocationReadsBackWithBits13To15Set) {
  struct Case {
    uint32_t address;
    uint16_t high;
    uint16_t low;
  };
  const Case cases[] = {{0x00000, 0xE000, 0x0000},
                        {0x00001, 0xE000, 0x0200},
                        {0x12345, 0xE246, 0x8A00},
                        {0xFFFFF, 0xFFFF, 0xFE00}};
  for (const Case& c : cases) {
    Gf1Card t;
    t.select_voice(3);
    // write_location splits 12345h into a high word 12345h >> 7 = 246h and a low word (45h << 9) =
    // 8A00h. The high word reads back as E246h, and FFFFFh gives 1FFFh | E000h = FFFFh.
    t.write_location(0x0A, c.address);
    EXPECT_EQ(t.read16(0x8A), c.high) << std::hex << c.address;
    EXPECT_EQ(t.read16(0x8B), c.low) << std::hex << c.address;
    const auto state = t.card.voice_state(3);
    EXPECT_EQ(state.address, c.address);
    EXPECT_EQ(state.fraction, 0);
    // What the game's driver computes from the two words.
    const uint32_t pos = static_cast<uint16_t>(t.read16(0x8A) - 0xE000) * 128u + (t.read16(0x8B) >> 9);
    EXPECT_EQ(pos, c.address);
  }
}

TEST(Gf1Registers, WordAndBytePairWritesBothCommitA16BitRegister) {
  enum class How { Word, BytePair, HighByteOnly };
  struct Case {
    How how;
    uint16_t written;
    uint16_t read_back;
  };
  // A register select clears the held word: a lone high byte commits low 00h.
  const Case cases[] = {{How::Word, 0x1234, 0x1234},
                        {How::BytePair, 0xBEEF, 0xBEEF},
                        {How::HighByteOnly, 0x5678, 0x5600}};
  for (const Case& c : cases) {
    Gf1Card t;
    t.select_voice(2);
    t.write16(0x09, 0x12AB);           // leaves AB on the data low port
    t.bus.out8(t.base + 0x103, 0x01);  // frequency control
    switch (c.how) {
      case How::Word: t.bus.out16(t.base + 0x104, c.written); break;
      case How::BytePair:
        t.bus.out8(t.base + 0x104, c.written & 0xFF);
        // read16 selects register 81h, and that select drops the held low byte, so 01h is selected
        // again and the low byte rewritten before the high byte commits.
        EXPECT_EQ(t.read16(0x81), 0x0000) << "a low byte alone commits nothing";
        t.bus.out8(t.base + 0x103, 0x01);
        t.bus.out8(t.base + 0x104, c.written & 0xFF);
        t.bus.out8(t.base + 0x105, c.written >> 8);
        break;
      // The select of 01h cleared the ABh left by the earlier word write, so this commit takes 00h
      // as its low half: 5600h.
      case How::HighByteOnly: t.bus.out8(t.base + 0x105, c.written >> 8); break;
    }
    EXPECT_EQ(t.read16(0x81), c.read_back);
    // Byte reads see the two halves.
    t.bus.out8(t.base + 0x103, 0x81);
    EXPECT_EQ(t.bus.in8(t.base + 0x104), c.read_back & 0xFF);
    EXPECT_EQ(t.bus.in8(t.base + 0x105), c.read_back >> 8);
  }
}

TEST(Gf1Registers, EachVoiceKeepsItsOwnRegistersAndUnemulatedOnesReadBack) {
  Gf1Card t;
  // All 32 voices are written before any is read, so two voices sharing registers would show the
  // later voice's values.
  for (uint8_t v = 0; v < 32; ++v) {
    t.select_voice(v);
    t.write16(0x01, static_cast<uint16_t>(0x100 + v));
    t.write8(0x0C, static_cast<uint8_t>(v & 0x0F));
    t.write8(0x06, static_cast<uint8_t>(0x40 + v));  // ramp rate
    t.write8(0x07, static_cast<uint8_t>(0x10 + v));  // ramp start
    t.write8(0x08, static_cast<uint8_t>(0xE0 + v));  // ramp end
    t.write8(0x0D, 0x03);                            // ramp control: stopped
  }
  for (uint8_t v = 0; v < 32; ++v) {
    t.select_voice(v);
    EXPECT_EQ(t.read16(0x81), 0x100 + v);
    EXPECT_EQ(t.read8(0x8C), v & 0x0F);
    EXPECT_EQ(t.read8(0x86), 0x40 + v);
    EXPECT_EQ(t.read8(0x87), 0x10 + v);
    EXPECT_EQ(t.read8(0x88), 0xE0 + v);
    EXPECT_EQ(t.read8(0x8D), 0x03);
  }
  // The volume keeps its 12 bits.
  t.select_voice(0);
  t.write16(0x09, 0xABCD);
  EXPECT_EQ(t.read16(0x89), 0xABC0);
}

// Register 4Ch is written as 4Ch and read as CCh. Bit 0 going from 0 to 1 clears bits 1 and 2, so
// 07h from power-on reads back 01h and stays silent. Once bit 0 is already 1, a later 07h is kept
// as written. Clearing bit 0 again (06h) holds the card silent even with bits 1 and 2 set.
TEST(Gf1Reset, LeavingTheMasterResetClearsTheDacAndIrqBits) {
  struct Case {
    const char* what;
    std::vector<uint8_t> writes;
    uint8_t read_back;
    bool sounds;
  };
  const Case cases[] = {{"07h from power-on", {0x07}, 0x01, false},
                        {"00h then 07h", {0x00, 0x07}, 0x01, false},
                        {"the game's reset: 01h then 07h", {0x01, 0x07}, 0x07, true},
                        {"07h twice", {0x07, 0x07}, 0x07, true},
                        {"00h, 01h, 07h", {0x00, 0x01, 0x07}, 0x07, true},
                        {"a running card takes 03h as it is", {0x01, 0x07, 0x03}, 0x03, true},
                        {"held again: 01h then 06h", {0x01, 0x06}, 0x06, false}};
  for (const Case& c : cases) {
    Gf1Card t;
    for (uint8_t w : c.writes) t.write8(0x4C, w);
    EXPECT_EQ(t.read8(0xCC), c.read_back) << c.what;
    t.bus.out8(t.base, 0x01);  // line out on
    t.upload(0x200, {40, 40, 40, 40});
    t.start(0, 0x200, 0x204, 0x0400, 0x08);
    EXPECT_EQ(t.card.audible(), c.sounds) << c.what;
    // Sample 40 at full volume and pan 0 reaches the left channel as 40 × 256 = 10240 on each of
    // the four frames. fc 0400h steps one sample per frame, and control 08h loops the four bytes.
    EXPECT_EQ(t.render(4).left, std::vector<int>(4, c.sounds ? 40 * 256 : 0)) << c.what;
  }
}

// Voice 4 plays from 100h at one sample per frame, so three frames leave it at 103h. The repeated
// selects and the second stop must keep that position and leave control reading just 02h.
TEST(Gf1Registers, DoubledSelectsAndStopsAreHarmless) {
  Gf1Card t;
  t.power_up(15);
  t.upload(0x100, {10, 20, 30, 40, 50, 60, 70, 80});
  t.start(4, 0x100, 0x108, 0x0400, 0x08);
  t.render(3);
  for (int i = 0; i < 3; ++i) t.select_voice(4);
  t.write8(0x00, 0x02);
  t.write8(0x00, 0x02);
  const auto state = t.card.voice_state(4);
  EXPECT_FALSE(state.running);
  EXPECT_EQ(state.address, 0x103u);
  EXPECT_EQ(t.read8(0x80), 0x02);
  t.render(5);
  EXPECT_EQ(t.card.voice_state(4).address, 0x103u) << "a stopped voice does not move";
}

}  // namespace
