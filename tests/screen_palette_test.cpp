/*
 * Checks screen's palette routines against the emulated VGA, comparing the port accesses the bus
 * traced, the DAC table, or both with values worked out here. The fixture records the DAC each
 * time the virtual clock advances, so for the fades and Inversepaldelai after_pause holds one
 * table per pause. load fills the DAC through its ports without calling any routine under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "game/screen/algraphi.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "support/bound_machine.h"

namespace {

using D = pc::PortAccess::Dir;

class ScreenPalette : public ::testing::Test {
 protected:
  ScreenPalette() {
    // Every pause the fades make shows up here, with the table as it stood.
    clock.on_advance([this](int64_t) { after_pause.push_back(machine.vga.dac()); });
  }

  // Loads the DAC straight through its ports, independently of Setpal.
  void load(const pc::Palette& p) {
    // Writing the index once and then all 768 bytes relies on the DAC moving to the next entry
    // after each third component.
    machine.bus.out8(0x3C8, 0);
    for (uint8_t v : p) machine.bus.out8(0x3C9, v);
  }

  // Declared before clock and machine because members initialise in declaration order and those
  // two references bind into pc.
  testing_support::BoundMachine pc;
  pc::VirtualClock& clock = pc.clock;
  pc::Machine& machine = pc.machine;
  std::vector<pc::Palette> after_pause;
};

// Every byte stays below 64, the DAC's six-bit range; pattern(5, 1) gives 1, 6, 11 and, at byte
// 13, 66 % 64 = 2.
pc::Palette pattern(int mul, int add) {
  pc::Palette p{};
  for (int i = 0; i < 768; ++i) p[i] = static_cast<uint8_t>((i * mul + add) % 64);
  return p;
}

// A pause long enough for the virtual clock to move (100 x 100 steps).
constexpr uint16_t kVisiblePause = 100;

TEST_F(ScreenPalette, SetpalWritesTheIndexThenRedGreenBlue) {
  machine.bus.start_trace();
  screen::Setpal(5, 1, 2, 3);
  screen::Setpal(6, 4, 5, 6);
  const std::vector<pc::PortAccess> expected = {
      {0x3C8, 8, 5, D::Out}, {0x3C9, 8, 1, D::Out}, {0x3C9, 8, 2, D::Out}, {0x3C9, 8, 3, D::Out},
      {0x3C8, 8, 6, D::Out}, {0x3C9, 8, 4, D::Out}, {0x3C9, 8, 5, D::Out}, {0x3C9, 8, 6, D::Out}};
  EXPECT_EQ(machine.bus.stop_trace(), expected);
}

TEST_F(ScreenPalette, GetpalSetsTheReadIndexThenReadsRedGreenBlue) {
  pc::Palette p{};
  p[7 * 3] = 10, p[7 * 3 + 1] = 20, p[7 * 3 + 2] = 30;
  p[8 * 3] = 40, p[8 * 3 + 1] = 50, p[8 * 3 + 2] = 60;
  load(p);
  uint8_t r = 0, g = 0, b = 0;
  machine.bus.start_trace();
  screen::Getpal(7, &r, &g, &b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 20, 30}));
  screen::Getpal(8, &r, &g, &b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{40, 50, 60}));
  // 0x3C7 sets the index for reading, whereas Setpal's 0x3C8 sets it for writing; the reads then
  // come red, green, blue.
  const std::vector<pc::PortAccess> expected = {
      {0x3C7, 8, 7, D::Out}, {0x3C9, 8, 10, D::In}, {0x3C9, 8, 20, D::In}, {0x3C9, 8, 30, D::In},
      {0x3C7, 8, 8, D::Out}, {0x3C9, 8, 40, D::In}, {0x3C9, 8, 50, D::In}, {0x3C9, 8, 60, D::In}};
  EXPECT_EQ(machine.bus.stop_trace(), expected);
}

TEST_F(ScreenPalette, SetallpalIs1024WritesInEntryOrder) {
  const pc::Palette p = pattern(5, 1);
  machine.bus.start_trace();
  screen::Setallpal(p.data());
  const auto trace = machine.bus.stop_trace();
  // One index write and three component writes per entry, times 256 entries.
  ASSERT_EQ(trace.size(), 1024u);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(trace[4 * i], (pc::PortAccess{0x3C8, 8, static_cast<uint16_t>(i), D::Out})) << i;
    for (int c = 0; c < 3; ++c) {
      ASSERT_EQ(trace[4 * i + 1 + c], (pc::PortAccess{0x3C9, 8, p[3 * i + c], D::Out})) << i;
    }
  }
  EXPECT_EQ(machine.vga.dac(), p);
}

TEST_F(ScreenPalette, SetallpalWritesBytesUnscaledAndTheDacKeepsSixBits) {
  std::array<uint8_t, 768> p{};
  p[15] = 63, p[16] = 0, p[17] = 32;  // entry 5
  p[18] = 70, p[19] = 64, p[20] = 255;  // entry 6: 70 -> 6, 64 -> 0, 255 -> 63
  screen::Setallpal(p.data());
  const auto dac = machine.vga.dac();
  EXPECT_EQ((std::vector<int>{dac[15], dac[16], dac[17]}), (std::vector<int>{63, 0, 32}));
  EXPECT_EQ((std::vector<int>{dac[18], dac[19], dac[20]}), (std::vector<int>{6, 0, 63}));
}

TEST_F(ScreenPalette, FadoutLowersEveryComponentOnceAPassFor64Passes) {
  for (const pc::Palette& start : {pattern(7, 3), pc::vga_default_palette(), pc::Palette{}}) {
    load(start);
    after_pause.clear();
    screen::Fadout(kVisiblePause);
    // An all-zero start still takes 64 pauses, so the pass count does not depend on the colours.
    ASSERT_EQ(after_pause.size(), 64u);
    for (int pass = 1; pass <= 64; ++pass) {
      pc::Palette expected{};
      for (int i = 0; i < 768; ++i) expected[i] = static_cast<uint8_t>(std::max(0, start[i] - pass));
      ASSERT_EQ(after_pause[pass - 1], expected) << "after pass " << pass;
    }
    EXPECT_EQ(machine.vga.dac(), pc::Palette{});
  }
}

TEST_F(ScreenPalette, FadinRaisesTowardTheTargetAndNeverLowers) {
  const pc::Palette start = pattern(7, 3);
  const pc::Palette target = pattern(13, 5);
  load(start);
  screen::Fadin(target.data(), kVisiblePause);
  ASSERT_EQ(after_pause.size(), 64u);
  for (int pass = 1; pass <= 64; ++pass) {
    pc::Palette expected{};
    for (int i = 0; i < 768; ++i) {
      // Byte 0 starts at 3 with target 5, so it reads 4, then 5, then stays 5; a component at or
      // above its target keeps its start value.
      expected[i] = start[i] < target[i] ? static_cast<uint8_t>(std::min<int>(target[i], start[i] + pass)) : start[i];
    }
    ASSERT_EQ(after_pause[pass - 1], expected) << "after pass " << pass;
  }
}

TEST_F(ScreenPalette, FadinFromBlackEndsExactlyOnTheTarget) {
  pc::Palette target = pattern(11, 0);
  // A component at 63 needs 63 of the 64 passes, so the slowest climb must still land exactly on
  // the target.
  target[0] = 63;
  load(pc::Palette{});
  screen::Fadin(target.data(), 0);
  EXPECT_EQ(machine.vga.dac(), target);
}

TEST_F(ScreenPalette, InversepalTakes64MinusEachComponentOnEntries0To254) {
  pc::Palette p = pattern(7, 3);
  p[0] = 0, p[1] = 63, p[2] = 32;
  load(p);
  screen::Inversepal();
  const auto dac = machine.vga.dac();
  // (64 - v) & 63 turns the three values set on entry 0 into 0, 1 and 32.
  EXPECT_EQ((std::vector<int>{dac[0], dac[1], dac[2]}), (std::vector<int>{0, 1, 32}));
  for (int i = 0; i < 255 * 3; ++i) ASSERT_EQ(dac[i], (64 - p[i]) & 63) << i;
  for (int i = 255 * 3; i < 768; ++i) EXPECT_EQ(dac[i], p[i]) << "entry 255 keeps its colour";
  screen::Inversepal();
  // The mapping is its own inverse, so a second call restores the loaded table.
  EXPECT_EQ(machine.vga.dac(), p);
}

TEST_F(ScreenPalette, InversepaldelaiInvertsOneEntryBeforeEachPause) {
  const pc::Palette p = pattern(5, 9);
  load(p);
  screen::Inversepaldelai(kVisiblePause);
  ASSERT_EQ(after_pause.size(), 255u);
  for (int k = 1; k <= 255; ++k) {
    pc::Palette expected = p;
    // After pause k the first k entries, bytes 0 to 3k - 1, are inverted and the rest still hold
    // p.
    for (int i = 0; i < k * 3; ++i) expected[i] = static_cast<uint8_t>((64 - p[i]) & 63);
    ASSERT_EQ(after_pause[k - 1], expected) << "after entry " << k - 1;
  }
}

TEST_F(ScreenPalette, PauseIsDelaiSquaredBusySteps) {
  load(pattern(3, 1));
  screen::Fadout(0);
  screen::Fadin(pattern(3, 1).data(), 0);
  screen::Inversepaldelai(0);
  EXPECT_EQ(clock.now_us(), 0) << "delai 0 pauses not at all";

  // delai is unsigned: 0xFFFF (-1) pauses as long as 65535 x 65535 steps.
  pc::VirtualClock reference_clock;
  {
    // Times one 65535 x 65535 busy loop on a machine and clock of its own, bound only for this
    // block, so Fadout below runs again on the fixture's machine and clock.
    pc::Machine reference(reference_clock);
    pc::MachineBinding rebind(reference);
    dos::busy_loop(65535u * 65535u);
  }
  ASSERT_GT(reference_clock.now_us(), 0);
  after_pause.clear();
  screen::Fadout(0xFFFF);
  EXPECT_EQ(after_pause.size(), 64u);
  // One pause per pass, so exactly 64 of those loops: delai is squared as an unsigned value, not
  // taken as -1.
  EXPECT_EQ(clock.now_us(), 64 * reference_clock.now_us());
}

TEST_F(ScreenPalette, GriselapalletteSumsTheNamedEntriesToGrey) {
  pc::Palette p = pattern(7, 3);
  const uint8_t colours[][3] = {{63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {20, 40, 60}, {63, 63, 63}};
  // 30 % red + 59 % green + 11 % blue, rounded.
  const int greys[] = {19, 37, 7, 36, 63};
  // Puts the five colours on entries 10 to 14, bytes 30 to 44; 20, 40, 60 weighs to 6 + 23.6 + 6.6
  // = 36.2, hence 36.
  for (int k = 0; k < 5; ++k) std::copy(colours[k], colours[k] + 3, p.begin() + (10 + k) * 3);
  load(p);
  screen::Griselapallette(10, 5);
  const auto dac = machine.vga.dac();
  for (int k = 0; k < 5; ++k) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(dac[(10 + k) * 3 + c], greys[k]) << "entry " << 10 + k;
  }
  for (int i = 0; i < 768; ++i) {
    if (i < 30 || i >= 45) {
      ASSERT_EQ(dac[i], p[i]) << "component " << i << " is outside the range";
    }
  }

  // A count of zero must leave the table exactly as the call above left it.
  screen::Griselapallette(250, 0);
  EXPECT_EQ(machine.vga.dac(), dac) << "no entries named, none changed";
}

}  // namespace
