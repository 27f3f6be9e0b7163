/*
 * Checks the emulated VGA through the same paths a program uses: DAC writes and reads on ports
 * 3C7h, 3C8h and 3C9h of a PortBus, and BIOS INT 10h calls made directly on the Vga. The fixture
 * reads DAC entries from vga.dac() as three bytes per entry and writes them through the ports, so
 * each test sees both sides of the device. Mode sets reload the default palette and clear the
 * screen, the grey-sum service rewrites a range of entries, and other services must leave
 * everything alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/bus.h"
#include "pc/vga.h"

namespace {

class VgaDevice : public ::testing::Test {
 protected:
  // Entry i occupies dac bytes 3i, 3i+1 and 3i+2, in red, green, blue order.
  std::array<int, 3> entry(int i) const {
    const auto dac = vga.dac();
    return {dac[i * 3], dac[i * 3 + 1], dac[i * 3 + 2]};
  }
  // Sets the write index, then sends the three components; the third one commits the entry.
  void write_entry(int i, int r, int g, int b) {
    bus.out8(0x3C8, static_cast<uint8_t>(i));
    for (int v : {r, g, b}) bus.out8(0x3C9, static_cast<uint8_t>(v));
  }
  void int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0) {
    // The fourth register is always zero here.
    pc::BiosRegs regs{ax, bx, cx, 0};
    vga.int10(regs);
  }

  pc::PortBus bus;
  // Declared after bus, so bus is constructed first and exists when the Vga is attached to it.
  pc::Vga vga{bus};
};

using Rgb = std::array<int, 3>;

TEST_F(VgaDevice, WriteIndexMovesOnAfterEveryThirdComponent) {
  bus.out8(0x3C8, 10);
  for (int v = 1; v <= 6; ++v) bus.out8(0x3C9, static_cast<uint8_t>(v));
  EXPECT_EQ(entry(10), (Rgb{1, 2, 3}));
  EXPECT_EQ(entry(11), (Rgb{4, 5, 6}));
  // Six components from index 10 fill entries 10 and 11, leaving the write index at 12.
  EXPECT_EQ(bus.in8(0x3C8), 12);

  // From entry 255 the index wraps round to 0.
  bus.out8(0x3C8, 255);
  for (int v : {7, 8, 9, 10, 11, 12}) bus.out8(0x3C9, static_cast<uint8_t>(v));
  EXPECT_EQ(entry(255), (Rgb{7, 8, 9}));
  EXPECT_EQ(entry(0), (Rgb{10, 11, 12}));
}

TEST_F(VgaDevice, DacKeepsTheLowSixBitsOfAComponent) {
  const struct {
    int written, kept;
  } cases[] = {{0, 0}, {1, 1}, {63, 63}, {64, 0}, {70, 6}, {0xC5, 5}, {255, 63}};
  for (const auto& c : cases) {
    write_entry(40, c.written, c.written, c.written);
    EXPECT_EQ(entry(40), (Rgb{c.kept, c.kept, c.kept})) << c.written;
  }
}

TEST_F(VgaDevice, AnEntryChangesOnlyWhenItsThirdComponentArrives) {
  const Rgb before = entry(20);
  const uint64_t version = vga.dac_version();
  bus.out8(0x3C8, 20);
  bus.out8(0x3C9, 33);
  EXPECT_EQ(entry(20), before);
  bus.out8(0x3C9, 34);
  EXPECT_EQ(entry(20), before);
  // dac_version does not move on partial writes, so an observer sees no change until the triplet
  // is complete.
  EXPECT_EQ(vga.dac_version(), version);
  bus.out8(0x3C9, 35);
  EXPECT_EQ(entry(20), (Rgb{33, 34, 35}));
  EXPECT_GT(vga.dac_version(), version);
}

TEST_F(VgaDevice, ANewWriteIndexDropsAnUnfinishedEntry) {
  const Rgb before = entry(3);
  bus.out8(0x3C8, 3);
  bus.out8(0x3C9, 9);
  bus.out8(0x3C9, 9);
  // Setting index 4 discards the two components already sent for entry 3.
  write_entry(4, 1, 2, 3);
  EXPECT_EQ(entry(3), before);
  EXPECT_EQ(entry(4), (Rgb{1, 2, 3}));
}

TEST_F(VgaDevice, ReadIndexReadsRedGreenBlueAndMovesOn) {
  write_entry(30, 11, 12, 13);
  write_entry(31, 14, 15, 16);
  write_entry(0, 17, 18, 19);
  write_entry(255, 20, 21, 22);
  // 3C7h reads 0 while the DAC is in write mode and 3 once a read index is set.
  EXPECT_EQ(bus.in8(0x3C7), 0x00) << "write mode";
  bus.out8(0x3C7, 30);
  EXPECT_EQ(bus.in8(0x3C7), 0x03) << "read mode";
  std::vector<int> read;
  for (int k = 0; k < 6; ++k) read.push_back(bus.in8(0x3C9));
  EXPECT_EQ(read, (std::vector<int>{11, 12, 13, 14, 15, 16}));

  bus.out8(0x3C7, 255);
  read.clear();
  for (int k = 0; k < 6; ++k) read.push_back(bus.in8(0x3C9));
  // The read index wraps from 255 to 0 as the write index does.
  EXPECT_EQ(read, (std::vector<int>{20, 21, 22, 17, 18, 19}));

  // A read index set again starts over at red.
  bus.out8(0x3C7, 30);
  bus.in8(0x3C9);
  bus.out8(0x3C7, 31);
  // Re-setting the index discards the half-read entry 30, so the next read is the red of 31.
  EXPECT_EQ(bus.in8(0x3C9), 14);
}

// Entries 0-15 hold the sixteen text colours, 16-31 a rising grey ramp from black to white, 32
// onward colour runs, and 248-255 black; every component fits in six bits.
TEST_F(VgaDevice, DefaultPaletteHasTheBiosColours) {
  const pc::Palette& p = pc::vga_default_palette();
  auto at = [&p](int i) { return Rgb{p[i * 3], p[i * 3 + 1], p[i * 3 + 2]}; };
  EXPECT_EQ(at(0), (Rgb{0, 0, 0}));
  EXPECT_EQ(at(1), (Rgb{0, 0, 42}));
  EXPECT_EQ(at(6), (Rgb{42, 21, 0})) << "brown";
  EXPECT_EQ(at(15), (Rgb{63, 63, 63}));
  EXPECT_EQ(at(32), (Rgb{0, 0, 63}));
  EXPECT_EQ(at(40), (Rgb{63, 0, 0}));
  EXPECT_EQ(at(44), (Rgb{63, 63, 0}));
  EXPECT_EQ(at(48), (Rgb{0, 63, 0}));
  EXPECT_EQ(at(16), (Rgb{0, 0, 0}));
  EXPECT_EQ(at(31), (Rgb{63, 63, 63}));
  for (int i = 17; i < 32; ++i) {
    const Rgb grey = at(i);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    EXPECT_GT(grey[0], at(i - 1)[0]) << "the grey ramp rises at " << i;
  }
  for (int i = 248; i < 256; ++i) EXPECT_EQ(at(i), (Rgb{0, 0, 0})) << i;
  for (uint8_t v : p) ASSERT_LE(v, 63);
}

TEST_F(VgaDevice, Mode13hClearsTheWholeWindowAndLoadsTheDefaultPalette) {
  std::fill(vga.window(), vga.window() + pc::Vga::kWindowSize, 0x77);
  write_entry(15, 1, 2, 3);
  write_entry(250, 4, 5, 6);
  int10(0x0013);
  EXPECT_EQ(vga.mode(), 0x13);
  // The window was filled with 0x77 first, so 0x10000 zero bytes means the mode set cleared the
  // full 64 KiB.
  EXPECT_EQ(std::count(vga.window(), vga.window() + pc::Vga::kWindowSize, 0), 0x10000);
  EXPECT_EQ(vga.dac(), pc::vga_default_palette());
  // Entry 15 is back to the default white, overwriting the 1, 2, 3 written before.
  EXPECT_EQ(entry(15), (Rgb{63, 63, 63}));
  EXPECT_EQ(entry(250), (Rgb{0, 0, 0}));
}

TEST_F(VgaDevice, Mode3ClearsTheTextScreenAndLoadsTheDefaultPalette) {
  int10(0x0013);
  for (char c : std::string("hello\nworld")) vga.text().teletype(static_cast<uint8_t>(c));
  write_entry(7, 1, 2, 3);
  int10(0x0003);
  EXPECT_EQ(vga.mode(), 0x03);
  EXPECT_EQ(vga.text().row_text(0), "");
  EXPECT_EQ(vga.text().row_text(1), "");
  EXPECT_EQ(vga.text().cursor_row(), 0);
  EXPECT_EQ(vga.text().cursor_col(), 0);
  EXPECT_EQ(vga.dac(), pc::vga_default_palette());
}

TEST_F(VgaDevice, ModeSetObserverSeesTheOldPicture) {
  int10(0x0013);
  vga.window()[100] = 9;
  std::vector<int> seen;
  vga.on_mode_set([&](int old_mode, int new_mode) {
    // The window byte is captured inside the callback, so it shows the picture before the mode set
    // clears it.
    seen = {old_mode, new_mode, vga.window()[100]};
  });
  int10(0x0003);
  EXPECT_EQ(seen, (std::vector<int>{0x13, 0x03, 9}));
}

// Each component becomes the nearest integer of 0.30 R + 0.59 G + 0.11 B: {20, 40, 60} gives 6 +
// 23.6 + 6.6 = 36.2, so 36; {63, 0, 0} gives 18.9, so 19.
TEST_F(VgaDevice, GreySumWeighsRedGreenBlue30To59To11) {
  const struct {
    Rgb colour;
    int grey;
  } cases[] = {
      {{63, 0, 0}, 19}, {{0, 63, 0}, 37}, {{0, 0, 63}, 7},    {{63, 63, 63}, 63},
      {{0, 0, 0}, 0},   {{20, 40, 60}, 36}, {{10, 10, 10}, 10}, {{63, 63, 0}, 56},
  };
  int i = 100;
  for (const auto& c : cases) write_entry(i++, c.colour[0], c.colour[1], c.colour[2]);
  write_entry(99, 1, 2, 3);
  write_entry(i, 4, 5, 6);
  // AX 101Bh converts CX entries starting at BX; entries 99 and 108 lie just outside and must keep
  // their colours.
  int10(0x101B, 100, static_cast<uint16_t>(std::size(cases)));
  i = 100;
  for (const auto& c : cases) EXPECT_EQ(entry(i++), (Rgb{c.grey, c.grey, c.grey})) << i - 1;
  EXPECT_EQ(entry(99), (Rgb{1, 2, 3}));
  EXPECT_EQ(entry(i), (Rgb{4, 5, 6}));
}

TEST_F(VgaDevice, OtherBiosServicesChangeNothing) {
  int10(0x0013);
  vga.window()[5] = 1;
  const auto dac = vga.dac();
  // An unknown function and mode 12h both leave mode 13h, the window and the DAC untouched.
  int10(0x1234, 0, 10);
  int10(0x0012);
  EXPECT_EQ(vga.mode(), 0x13);
  EXPECT_EQ(vga.window()[5], 1);
  EXPECT_EQ(vga.dac(), dac);
}

}  // namespace
