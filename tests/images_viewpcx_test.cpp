/*
 * Checks the PCX viewer against files built here: a 128-byte header that is skipped, run-length
 * data decoded into the 320 × 200 pixels at the start of the VGA window, then a 0x0C marker and a
 * 768-byte palette whose components are divided by 4 on their way to the DAC. The fixture fills
 * the whole 64 KiB window with a known byte, so any write beyond the visible pixels shows. A bus
 * trace records the port writes that set the DAC, and check_pcx is tested for reading files
 * without touching ports or video memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/images/picnik.h"
#include "game/images/viewpcx.h"
#include "pc/machine.h"
#include "support/bound_machine.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;
using D = pc::PortAccess::Dir;

// 320 × 200 pixels of one byte each.
constexpr int kPixels = 64000;
constexpr int kWindow = 0x10000;
constexpr uint8_t kTail = 0xAA;  // what the undisplayed tail holds before a test

class ImagesViewpcx : public ::testing::Test {
 protected:
  ImagesViewpcx() { std::fill(vram(), vram() + kWindow, kTail); }

  // Every call writes the same name by default, replacing the file from the last case.
  std::string file(const Bytes& bytes, const std::string& name = "PRESENT.PCX") { return dir_.write(name, bytes); }
  uint8_t* vram() { return machine.vga.window(); }
  Bytes shown() { return Bytes(vram(), vram() + kPixels); }
  // Checks from `from` to the window's end; from = 0 checks the whole window.
  bool tail_untouched(int from = kPixels) {
    return std::all_of(vram() + from, vram() + kWindow, [](uint8_t b) { return b == kTail; });
  }

  testing_support::BoundMachine pc;
  pc::Machine& machine = pc.machine;
  testing_support::TempDir dir_;
};

// A header the viewer must skip: it is full of run bytes and palette markers.
Bytes header() {
  // Bytes 64 to 95 are 0xC5, and the rest past the first four are 0x0C, so a viewer that did not
  // skip exactly 128 bytes would show run or palette bytes.
  Bytes h(128, 0x0C);
  h[0] = 0x0A, h[1] = 5, h[2] = 1, h[3] = 8;
  std::fill(h.begin() + 64, h.begin() + 96, 0xC5);
  return h;
}

// The ordinary encoder: runs of up to 63, a lone byte below C0h as itself.
Bytes encode(const Bytes& pixels) {
  Bytes out;
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t run = 1;
    while (i + run < pixels.size() && run < 63 && pixels[i + run] == pixels[i]) ++run;
    // A single byte at C0h or above cannot go out alone, since it would read as a count; a lone
    // 0xD0 goes out as C1h, D0h.
    if (run == 1 && pixels[i] < 0xC0) {
      out.push_back(pixels[i]);
    } else {
      out.push_back(static_cast<uint8_t>(0xC0 | run));
      out.push_back(pixels[i]);
    }
    i += run;
  }
  return out;
}

// Runs of colour 1 for `count` pixels.
Bytes runs_of_one(int count) {
  Bytes out;
  // For 64000 pixels this writes 1015 runs of 63 (63945 pixels) and a last run of 55.
  for (; count > 0; count -= 63) {
    out.push_back(static_cast<uint8_t>(0xC0 | std::min(count, 63)));
    out.push_back(1);
  }
  return out;
}

Bytes picture() {
  Bytes p(kPixels);
  // Every third stretch of 70 pixels is 0xD0, giving long runs of a byte that must be encoded as a
  // run; the other pixels vary, including lone bytes at C0h or above.
  for (int i = 0; i < kPixels; ++i) p[i] = static_cast<uint8_t>((i / 70) % 3 == 0 ? 0xD0 : i * 13 + i / 320);
  return p;
}

Bytes palette8(int salt) {
  Bytes p(768);
  for (int i = 0; i < 768; ++i) p[i] = static_cast<uint8_t>(i * 7 + salt);
  // The first colour is fixed so the division by 4 can be traced.
  p[0] = 255, p[1] = 3, p[2] = 4;
  return p;
}

// The DAC takes six-bit components, hence the division by 4 that drops the low two bits.
pc::Palette quarter(const Bytes& p8) {
  pc::Palette p{};
  for (int i = 0; i < 768; ++i) p[i] = static_cast<uint8_t>(p8[i] / 4);
  return p;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The byte that introduces the palette.
const Bytes kMarker = {0x0C};

TEST_F(ImagesViewpcx, ShowsAPictureAndItsPalette) {
  const Bytes pixels = picture();
  const Bytes pal = palette8(1);
  images::viewpcx(file(cat({header(), encode(pixels), kMarker, pal})).c_str());
  EXPECT_EQ(shown(), pixels);
  EXPECT_TRUE(tail_untouched());
  const pc::Palette dac = machine.vga.dac();
  EXPECT_EQ(dac, quarter(pal));
  // 255 -> 63, 3 -> 0, 4 -> 1.
  EXPECT_EQ((Bytes{dac[0], dac[1], dac[2]}), (Bytes{63, 0, 1}));
}

// Each code is followed by runs of colour 1 filling the rest of the 64000 pixels, so any miscount
// in decoding shows as shifted pixels or a lost palette.
TEST_F(ImagesViewpcx, DecodesEachKindOfCode) {
  const struct {
    const char* what;
    Bytes code;
    Bytes first_pixels;
  } cases[] = {
      {"run of five", {0xC5, 0x07}, {7, 7, 7, 7, 7}},
      {"run of one with a run-byte colour", {0xC1, 0xC8}, {200}},
      {"literal BFh", {0xBF}, {191}},
      {"run of none consumes its colour byte", {0xC0, 0x55, 0x09}, {9}},
      {"run of colour 0, then a literal", {0xC2, 0x00, 0x03}, {0, 0, 3}},
      {"longest run", {0xFF, 0x20}, Bytes(63, 0x20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = static_cast<int>(c.first_pixels.size());
    images::viewpcx(file(cat({header(), c.code, runs_of_one(kPixels - n), kMarker, palette8(0)})).c_str());
    Bytes expected(kPixels, 1);
    std::copy(c.first_pixels.begin(), c.first_pixels.end(), expected.begin());
    EXPECT_EQ(shown(), expected);
    EXPECT_TRUE(tail_untouched());
    EXPECT_EQ(machine.vga.dac(), quarter(palette8(0))) << "the marker came right after the data";
  }
}

TEST_F(ImagesViewpcx, ARunReachingPastTheLastPixelIsWrittenWhole) {
  // Ten pixels remain when a run of 63 begins at 63990, so it fills 63990 to 63990 + 62 = 64052,
  // beyond the visible picture but inside the window.
  images::viewpcx(file(cat({header(), runs_of_one(63990), {0xFF, 0x09}, kMarker, palette8(2)})).c_str());
  for (int i = 63990; i <= 64052; ++i) ASSERT_EQ(vram()[i], 9) << i;
  EXPECT_TRUE(tail_untouched(64053));
  EXPECT_EQ(machine.vga.dac(), quarter(palette8(2)));
}

// The palette is read right after the data if the marker is there, else from the marker 769 bytes
// before the end, else the table stays black.
TEST_F(ImagesViewpcx, FindsThePaletteRightAfterTheDataOrAtItsPlaceFromTheEnd) {
  const Bytes data = runs_of_one(kPixels);
  const Bytes first = palette8(3);
  const Bytes last = palette8(4);
  const Bytes junk = {0x00, 0x0D, 0xC3, 0x0C};
  const struct {
    const char* what;
    Bytes after_data;
    pc::Palette expected;
  } cases[] = {
      {"right after the data, though the file goes on", cat({kMarker, first, kMarker, last}), quarter(first)},
      {"something between: taken from the end", cat({junk, kMarker, last}), quarter(last)},
      {"no marker in either place: black", cat({junk, Bytes(769, 0x21)}), pc::Palette{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    machine.vga.set_mode(0x13);  // the default palette, not black, before each
    images::viewpcx(file(cat({header(), data, c.after_data})).c_str());
    EXPECT_EQ(machine.vga.dac(), c.expected);
    EXPECT_EQ(shown(), Bytes(kPixels, 1));
  }
}

// 2048 writes: 256 entries × 4 writes (index to 0x3C8, three components to 0x3C9) to blacken the
// table, then 256 × 4 more for the palette.
TEST_F(ImagesViewpcx, BlackensTheTableThenWritesThePaletteEntryByEntry) {
  const Bytes pal = palette8(5);
  const std::string path = file(cat({header(), runs_of_one(kPixels), kMarker, pal}));
  machine.bus.start_trace();
  images::viewpcx(path.c_str());
  const auto trace = machine.bus.stop_trace();
  ASSERT_EQ(trace.size(), 2048u);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(trace[4 * i], (pc::PortAccess{0x3C8, 8, static_cast<uint16_t>(i), D::Out}));
    for (int c = 1; c <= 3; ++c) ASSERT_EQ(trace[4 * i + c], (pc::PortAccess{0x3C9, 8, 0, D::Out}));
    const std::size_t at = 1024 + 4 * i;
    ASSERT_EQ(trace[at], (pc::PortAccess{0x3C8, 8, static_cast<uint16_t>(i), D::Out}));
    for (int c = 0; c < 3; ++c) {
      ASSERT_EQ(trace[at + 1 + c], (pc::PortAccess{0x3C9, 8, static_cast<uint16_t>(pal[3 * i + c] / 4), D::Out}));
    }
  }
}

// A file that cannot be opened causes no port writes and leaves the palette and the whole window
// as they were.
TEST_F(ImagesViewpcx, AMissingFileChangesNothing) {
  const pc::Palette before = machine.vga.dac();
  machine.bus.start_trace();
  images::viewpcx(dir_.file("absent.pcx").c_str());
  EXPECT_TRUE(machine.bus.stop_trace().empty());
  EXPECT_EQ(machine.vga.dac(), before);
  EXPECT_TRUE(tail_untouched(0));
}

// Pixels not reached before the file ends come out as colour 0, and with no palette found the
// table stays black.
TEST_F(ImagesViewpcx, AFileEndingEarlyGivesColourZeroAndABlackTable) {
  const struct {
    const char* what;
    Bytes bytes;
    Bytes first_pixels;
  } cases[] = {
      {"empty file", {}, {}},
      {"header only", header(), {}},
      {"a few pixels", cat({header(), {0xC5, 0x07, 0x0C}}), {7, 7, 7, 7, 7, 12}},
      {"ends inside a run", cat({header(), {0x03, 0xC9}}), {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Refilled each time, since the previous case wrote the visible pixels.
    std::fill(vram(), vram() + kWindow, kTail);
    machine.vga.set_mode(0x03);  // the default palette in the table
    images::viewpcx(file(c.bytes).c_str());
    Bytes expected(kPixels, 0);
    std::copy(c.first_pixels.begin(), c.first_pixels.end(), expected.begin());
    EXPECT_EQ(shown(), expected);
    EXPECT_TRUE(tail_untouched()) << "decoding stops after 64000 pixels";
    EXPECT_EQ(machine.vga.dac(), pc::Palette{});
  }
}

// check_pcx needs at least 128 + 1 + 768 = 897 bytes and the 0x0C marker 769 bytes from the end;
// 127 + 1 + 768 = 896 is one byte short.
TEST_F(ImagesViewpcx, CheckPcxWantsTheSizeAndTheMarkerFromTheEnd) {
  const struct {
    const char* what;
    Bytes bytes;
    int16_t status;
  } cases[] = {
      {"a whole picture", cat({header(), encode(picture()), kMarker, palette8(0)}), images::PIC_OK},
      {"smallest with a marker", cat({header(), kMarker, Bytes(768, 0)}), images::PIC_OK},
      {"one byte too short", cat({Bytes(127, 0), kMarker, Bytes(768, 0)}), images::PIC_BAD_FILE},
      {"empty", {}, images::PIC_BAD_FILE},
      {"no marker", cat({header(), runs_of_one(kPixels), Bytes(769, 0)}), images::PIC_BAD_FILE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    machine.bus.start_trace();
    EXPECT_EQ(images::check_pcx(file(c.bytes).c_str()), c.status);
    EXPECT_TRUE(machine.bus.stop_trace().empty());
    // Checking a file must neither touch ports nor write video memory.
    EXPECT_TRUE(tail_untouched(0));
  }
  // A missing file reports cannot-open rather than a bad file.
  EXPECT_EQ(images::check_pcx(dir_.file("absent.pcx").c_str()), images::PIC_CANNOT_OPEN);
}

}  // namespace
