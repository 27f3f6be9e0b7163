/*
 * Checks how the driver finds and prepares the card. get_env_base_gus reads a base from ULTRASND,
 * GUSProbe resets a base and writes and reads back test bytes in card memory, and initgus probes
 * the named base and then scans a fixed list, never touching 210h. initgus then sizes memory in
 * 256 KB banks through GUSFindMem and resets the card it found. Tests read the probed bases back
 * from bus traces with probed_bases and touches_base.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"
#include "sound_support.h"

namespace {

using sound_test::Expect;
using sound_test::FakeGf1;
using testing_support::BoundMachine;
using sound_test::Trace;

// The bases that were probed, in order: a probe opens with a master reset,
// register 4Ch then 00h at base + 105h.
std::vector<uint16_t> probed_bases(const Trace& trace) {
  // Collected in trace order, so a repeat probe of one base would show up twice.
  std::vector<uint16_t> bases;
  for (std::size_t i = 0; i + 1 < trace.size(); ++i) {
    const auto& a = trace[i];
    const auto& b = trace[i + 1];
    // A select port matches when its low bits read 303h after masking with F0Fh; base + 103h then
    // gives the base, for example 343h gives 240h.
    if (a.dir == pc::PortAccess::Dir::Out && a.value == 0x4C && (a.port & 0xF0F) == 0x303 &&
        b.dir == pc::PortAccess::Dir::Out && b.port == a.port + 2 && b.value == 0x00) {
      bases.push_back(static_cast<uint16_t>(a.port - 0x103));
    }
  }
  return bases;
}

bool touches_base(const Trace& trace, uint16_t base) {
  for (const auto& a : trace) {
    // The base port itself or any of base + 102h to base + 107h counts as touching it.
    if (a.port == base || (a.port >= base + 0x102 && a.port <= base + 0x107)) return true;
  }
  return false;
}

TEST(SoundDetect, EnvironmentBaseTakesThreeDecimalDigitsOrNothing) {
  struct Case {
    std::optional<std::string> value;
    uint16_t base;
  };
  // The first three characters must all be decimal digits and are taken as hex digits: "240" gives
  // 240h, "2600" gives 260h and "999" gives 999h with no range check. Fewer digits, a sign, a
  // leading space or "000" give 0.
  const Case cases[] = {
      {std::nullopt, 0},
      {"", 0},
      {"2", 0},
      {"24", 0},
      {"abc", 0},
      {"2x0", 0},
      {"24x", 0},
      {" 240", 0},
      {"-40", 0},
      {"000", 0},
      {"240", 0x240},
      {"240,1,1,5,5", 0x240},
      {"220,5,5,7,7", 0x220},
      {"2600", 0x260},
      {"999", 0x999},
      {std::string(100000, '2'), 0x222},
      {std::string(100000, 'x'), 0},
  };
  for (const Case& c : cases) {
    BoundMachine pc;
    pc.machine.environment.set("ULTRASND", c.value);
    EXPECT_EQ(sound::get_env_base_gus(), c.base) << (c.value ? c.value->substr(0, 12) : "(unset)");
  }
}

TEST(SoundDetect, ProbeSequenceOnAnEmptyBase) {
  BoundMachine pc;
  pc.machine.bus.start_trace();
  EXPECT_EQ(sound::GUSProbe(0x250), 0);
  // Reset 4Ch to 00h, two delays, 4Ch to 01h, then AAh at DRAM 0 and 55h at 100h, then DRAM 0 read
  // back; an empty bus answers FFh, not AAh, so the probe fails.
  const auto expected = Expect()
                            .reg8(0x250, 0x4C, 0x00)
                            .delay()
                            .delay()
                            .reg8(0x250, 0x4C, 0x01)
                            .reg16(0x250, 0x43, 0x0000)
                            .reg8(0x250, 0x44, 0x00)
                            .out8(0x357, 0xAA)
                            .reg16(0x250, 0x43, 0x0100)
                            .reg8(0x250, 0x44, 0x00)
                            .out8(0x357, 0x55)
                            .reg16(0x250, 0x43, 0x0000)
                            .reg8(0x250, 0x44, 0x00)
                            .in8(0x357, 0xFF)
                            .trace();
  EXPECT_EQ(pc.machine.bus.stop_trace(), expected);
}

TEST(SoundDetect, ProbeOf210IsRefusedWithoutAnyAccess) {
  BoundMachine pc;
  FakeGf1 card(pc.machine.bus, 0x210);
  pc.machine.bus.start_trace();
  EXPECT_EQ(sound::GUSProbe(0x210), 0);
  EXPECT_TRUE(pc.machine.bus.stop_trace().empty());
}

TEST(SoundDetect, ProbeFindsACardAndLeavesItsTestBytes) {
  BoundMachine pc;
  FakeGf1 card(pc.machine.bus, 0x230);
  EXPECT_EQ(sound::GUSProbe(0x230), 1);
  EXPECT_EQ(card.dram[0x000], 0xAA);
  EXPECT_EQ(card.dram[0x100], 0x55);
  // The probe only reports; setting GusBase is left to initgus.
  EXPECT_EQ(sound::GusBase, 0);  // the probe does not set it
}

TEST(SoundDetect, WhereTheCardIsLookedFor) {
  struct Case {
    const char* what;
    std::optional<std::string> ultrasnd;
    std::optional<uint16_t> card_at;
    std::vector<uint16_t> probes;
    uint16_t found;
  };
  // A named base is probed alone when it answers; when it is empty, the scan runs 200h, 220h and
  // on up to 280h and stops at the first card. A named 210h is never probed, so the full scan of
  // eight bases follows.
  const Case cases[] = {
      {"named base answers", "240,1,1,5,5", 0x240, {0x240}, 0x240},
      {"named base empty, scan", "260", 0x220, {0x260, 0x200, 0x220}, 0x220},
      {"210 is never accepted", "210", 0x210, {0x200, 0x220, 0x230, 0x240, 0x250, 0x260, 0x270, 0x280}, 0},
      {"no variable, no card", std::nullopt, std::nullopt,
       {0x200, 0x220, 0x230, 0x240, 0x250, 0x260, 0x270, 0x280}, 0},
      {"bad variable, scan", "2x0", 0x280, {0x200, 0x220, 0x230, 0x240, 0x250, 0x260, 0x270, 0x280}, 0x280},
      {"card at 200", std::nullopt, 0x200, {0x200}, 0x200},
  };
  for (const Case& c : cases) {
    BoundMachine pc;
    pc.machine.environment.set("ULTRASND", c.ultrasnd);
    std::optional<FakeGf1> card;
    if (c.card_at) card.emplace(pc.machine.bus, *c.card_at);
    pc.machine.bus.start_trace();
    const int16_t result = sound::initgus();
    const Trace trace = pc.machine.bus.stop_trace();
    EXPECT_EQ(probed_bases(trace), c.probes) << c.what;
    EXPECT_FALSE(touches_base(trace, 0x210)) << c.what;
    EXPECT_EQ(sound::GusBase, c.found) << c.what;
    EXPECT_EQ(result, c.found != 0 ? 1 : 0) << c.what;
    if (c.found == 0) {
      EXPECT_EQ(sound::GusMem, 0u) << c.what;
      // No reset of a card that was not found: 4Ch never gets 07h, 0Eh never written.
      for (const auto& a : trace) {
        // No write of value 0Eh to a select port, which the reset's register 0Eh step would need.
        EXPECT_FALSE((a.port & 0xF0F) == 0x303 && a.value == 0x0E) << c.what;
      }
    }
  }
}

TEST(SoundDetect, MemorySizeInWhole256KBanks) {
  struct Case {
    uint32_t fitted;
    uint32_t size;
    std::vector<uint32_t> tested;  // the addresses written with AAh
  };
  // A bank whose test byte does not stick ends the sizing, so a 256 KB card tests only 40000h; 1
  // MB is reported as FFFFFh.
  const Case cases[] = {{0x40000, 0x40000, {0x40000}},
                        {0x80000, 0x80000, {0x40000, 0x80000}},
                        {0xC0000, 0xC0000, {0x40000, 0x80000, 0xC0000}},
                        {0x100000, 0xFFFFF, {0x40000, 0x80000, 0xC0000}}};
  for (const Case& c : cases) {
    BoundMachine pc;
    FakeGf1 card(pc.machine.bus, 0x220, c.fitted);
    ASSERT_EQ(sound::initgus(), 1);
    EXPECT_EQ(sound::GusMem, c.size);
    EXPECT_EQ(sound::getgusmem(), static_cast<int32_t>(c.size));
    for (uint32_t addr : {0x40000u, 0x80000u, 0xC0000u}) {
      const bool kept = addr < c.fitted;
      EXPECT_EQ(card.dram[addr], kept ? 0xAA : 0x00) << std::hex << c.fitted << " at " << addr;
    }
    EXPECT_EQ(card.dram[0], 0xAA);
    EXPECT_EQ(card.dram[0x100], 0x55);
    // Three DRAM writes per probe, one per bank tested.
    EXPECT_EQ(card.dram_writes, 2 + static_cast<int>(c.tested.size()));
  }
}

TEST(SoundDetect, FindMemPokesAndPeeksEachBankStart) {
  BoundMachine pc;
  sound::GusBase = 0x240;
  FakeGf1 card(pc.machine.bus, 0x240, 0x80000);
  pc.machine.bus.start_trace();
  EXPECT_EQ(sound::GUSFindMem(), 0x80000);
  Expect e;
  for (uint8_t bank : {0x04, 0x08}) {
    const uint8_t read = bank == 0x04 ? 0xAA : 0x00;
    // For each bank, address 0 with high byte 04h then 08h: AAh is written, the address set again
    // and the byte read. The first bank reads AAh; 80000h reads 0, so 80000h is returned.
    e.reg16(0x240, 0x43, 0).reg8(0x240, 0x44, bank).out8(0x347, 0xAA);
    e.reg16(0x240, 0x43, 0).reg8(0x240, 0x44, bank).in8(0x347, read);
  }
  EXPECT_EQ(pc.machine.bus.stop_trace(), e.trace());
}

TEST(SoundDetect, InitResetsTheFoundCardLast) {
  BoundMachine pc;
  FakeGf1 card(pc.machine.bus, 0x240);
  pc.machine.environment.set("ULTRASND", "240");
  pc.machine.bus.start_trace();
  ASSERT_EQ(sound::initgus(), 1);
  const Trace trace = pc.machine.bus.stop_trace();
  // The final accesses: 4Ch to 01h, a delay, 4Ch to 07h, then register 0Eh to CEh; the card keeps
  // those values afterwards.
  const Trace reset = Expect().reg8(0x240, 0x4C, 0x01).delay().reg8(0x240, 0x4C, 0x07).reg8(0x240, 0x0E, 0xCE).trace();
  ASSERT_GE(trace.size(), reset.size());
  EXPECT_EQ(Trace(trace.end() - static_cast<std::ptrdiff_t>(reset.size()), trace.end()), reset);
  EXPECT_EQ(card.global[0x4C], 0x07);
  EXPECT_EQ(card.global[0x0E], 0xCE);
}

TEST(SoundDetect, GlobalsGoBackToProgramStart) {
  BoundMachine pc;
  sound::GusBase = 0x240;
  sound::GusMem = 0x80000;
  sound::DO_LOWMEM_IN_LOAD_PETIT_WAV = 1;
  // Zeroes GusBase, GusMem and the low-memory flag, whatever they were.
  sound::reset_gus_globals();
  EXPECT_EQ(sound::GusBase, 0);
  EXPECT_EQ(sound::GusMem, 0u);
  EXPECT_EQ(sound::DO_LOWMEM_IN_LOAD_PETIT_WAV, 0);
}

}  // namespace
