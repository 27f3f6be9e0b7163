/*
 * Checks the image loaders against small files built in a temporary directory. A NIK file is a
 * four-byte header of little-endian signed width and height, then width × height pixel bytes in
 * one block; read_nik hands back the dimensions and a block that delete_nik releases, and read_pal
 * loads the first 768 bytes of a palette for delete_pal to release. Failures are shown both by the
 * status and by what happens to the caller's dimension and pointer variables. change_val and
 * pic_status_text are checked on plain buffers and codes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/images/picnik.h"
#include "pc/machine.h"
#include "support/bound_machine.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each test gets its own bound machine, whose file layer resolves plain names, and its own
// temporary directory for fixture files.
class ImagesPicnik : public ::testing::Test {
 protected:
  // Writes a fixture file and gives its full path.
  std::string file(const std::string& name, const Bytes& bytes) { return dir_.write(name, bytes); }
  // A path inside the temporary directory that is never written, for the cannot-open cases.
  std::string missing() const { return dir_.file("absent.nik"); }

  testing_support::BoundMachine pc;
  pc::Machine& machine = pc.machine;
  testing_support::TempDir dir_;
};

// Casting to uint16_t writes negative sizes as their two's-complement bytes, low byte first; a
// width of 320 gives 0x40, 0x01.
Bytes nik(int16_t width, int16_t height, const Bytes& pixels) {
  const auto w = static_cast<uint16_t>(width);
  const auto h = static_cast<uint16_t>(height);
  Bytes out = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h),
               static_cast<uint8_t>(h >> 8)};
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// i * 31 alone repeats every 256 bytes; i >> 9 raises each later 512-byte stretch by one, so data
// shifted by 512 bytes would not match, and salt makes files differ.
Bytes pattern(std::size_t n, int salt = 0) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 31 + salt + (i >> 9));
  return out;
}

// A non-null address that is never dereferenced; finding it still in place after a call shows the
// call left the pointer alone.
uint8_t* const kUntouchedBlock = reinterpret_cast<uint8_t*>(0x1);

TEST_F(ImagesPicnik, LoadsTheTrackSizedBitmap) {
  // 0x0140 = 320 wide and 0x00C8 = 200 high, so 64000 pixel bytes follow.
  Bytes bytes = {0x40, 0x01, 0xC8, 0x00};
  const Bytes pixels = pattern(64000);
  bytes.insert(bytes.end(), pixels.begin(), pixels.end());
  int16_t x = 0, y = 0;
  uint8_t* buf = nullptr;
  ASSERT_EQ(images::read_nik(file("terrain.nik", bytes).c_str(), &x, &y, &buf), images::PIC_OK);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 200);
  ASSERT_NE(buf, nullptr);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), buf));
  images::delete_nik(buf);
}

TEST_F(ImagesPicnik, LoadsTheLargestBlockAndIgnoresTrailingBytes) {
  const struct {
    int16_t w, h;
  } sizes[] = {{255, 257}, {65535 / 5, 5}, {1, 1}, {3, 2}};
  for (const auto& s : sizes) {
    const Bytes pixels = pattern(static_cast<std::size_t>(s.w) * s.h, s.w);
    Bytes bytes = nik(s.w, s.h, pixels);
    // Two extra bytes after the pixels, which must not turn the load into an error.
    bytes.insert(bytes.end(), {0xDE, 0xAD});
    int16_t x = 0, y = 0;
    uint8_t* buf = nullptr;
    ASSERT_EQ(images::read_nik(file("a.nik", bytes).c_str(), &x, &y, &buf), images::PIC_OK) << s.w;
    EXPECT_EQ(x, s.w);
    EXPECT_EQ(y, s.h);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), buf));
    images::delete_nik(buf);
  }
}

// A zero dimension reports no memory, a negative one a bad file; 256 × 256 = 65536 is one byte
// beyond a block, and 4 × 4 needs 16 bytes where only 15 are given.
TEST_F(ImagesPicnik, RefusesHeadersNoBlockCanHoldAndShortFiles) {
  const struct {
    const char* what;
    int16_t w, h;
    std::size_t data;
    int16_t status;
  } cases[] = {
      {"zero width", 0, 5, 10, images::PIC_NO_MEMORY},
      {"zero height", 7, 0, 10, images::PIC_NO_MEMORY},
      {"negative width", -1, 2, 10, images::PIC_BAD_FILE},
      {"negative height", 2, -3, 10, images::PIC_BAD_FILE},
      {"both negative", -2, -2, 10, images::PIC_BAD_FILE},
      {"negative and zero", -32768, 0, 10, images::PIC_BAD_FILE},
      {"one byte too many for a block", 256, 256, 0, images::PIC_BAD_FILE},
      {"largest dimensions", 32767, 32767, 0, images::PIC_BAD_FILE},
      {"one pixel short", 4, 4, 15, images::PIC_BAD_FILE},
      {"no pixels at all", 1, 1, 0, images::PIC_BAD_FILE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The start values of 99 show that the header's numbers are written even when the load fails.
    int16_t x = 99, y = 99;
    uint8_t* buf = kUntouchedBlock;
    EXPECT_EQ(images::read_nik(file("bad.nik", nik(c.w, c.h, pattern(c.data))).c_str(), &x, &y, &buf), c.status);
    EXPECT_EQ(buf, nullptr);
    // The header's values are handed back all the same.
    EXPECT_EQ(x, c.w);
    EXPECT_EQ(y, c.h);
  }
}

TEST_F(ImagesPicnik, AHeaderCutShortLeavesTheDimensionsAlone) {
  // Zero, one and three bytes are all short of the four-byte header: the block pointer is still
  // set to null, but the dimensions keep their start values.
  for (const Bytes& bytes : {Bytes{}, Bytes{0x05}, Bytes{0x05, 0x00, 0x02}}) {
    int16_t x = 11, y = 12;
    uint8_t* buf = kUntouchedBlock;
    EXPECT_EQ(images::read_nik(file("cut.nik", bytes).c_str(), &x, &y, &buf), images::PIC_BAD_FILE) << bytes.size();
    EXPECT_EQ(buf, nullptr);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
  }
}

// One pair of variables used for two loads ends with the second file's size; a file that cannot be
// opened changes neither the pair nor the block pointer.
TEST_F(ImagesPicnik, SharedDimensionVariablesKeepTheLastFileOpened) {
  int16_t tx = 0, ty = 0;
  uint8_t* first = nullptr;
  uint8_t* second = nullptr;
  ASSERT_EQ(images::read_nik(file("1.nik", nik(3, 2, pattern(6))).c_str(), &tx, &ty, &first), images::PIC_OK);
  ASSERT_EQ(images::read_nik(file("2.nik", nik(5, 1, pattern(5))).c_str(), &tx, &ty, &second), images::PIC_OK);
  EXPECT_EQ(tx, 5);
  EXPECT_EQ(ty, 1);

  uint8_t* third = kUntouchedBlock;
  EXPECT_EQ(images::read_nik(missing().c_str(), &tx, &ty, &third), images::PIC_CANNOT_OPEN);
  EXPECT_EQ(tx, 5);
  EXPECT_EQ(ty, 1);
  EXPECT_EQ(third, kUntouchedBlock) << "a file that cannot be opened writes nothing";
  images::delete_nik(first);
  images::delete_nik(second);
}

TEST_F(ImagesPicnik, PlainNamesAreFoundInTheDataDirectory) {
  // Only a plain name, not a path, is given, so read_nik has to find the file through the data
  // directory set below.
  const std::string name = "martelo-picnik-" + std::to_string(::getpid()) + ".nik";
  file(name, nik(2, 2, {1, 2, 3, 4}));
  machine.files.set_data_dir(dir_.path());
  int16_t x = 0, y = 0;
  uint8_t* buf = nullptr;
  ASSERT_EQ(images::read_nik(name.c_str(), &x, &y, &buf), images::PIC_OK);
  EXPECT_EQ(Bytes(buf, buf + 4), (Bytes{1, 2, 3, 4}));
  images::delete_nik(buf);
}

// 768 bytes are 256 colours of three components each.
TEST_F(ImagesPicnik, LoadsAPaletteOf768Bytes) {
  const Bytes palette = pattern(768, 5);
  Bytes longer = palette;
  longer.insert(longer.end(), {1, 2, 3});  // bytes after the 768th are not read
  for (const Bytes& bytes : {palette, longer}) {
    uint8_t* buf = nullptr;
    ASSERT_EQ(images::read_pal(file("terrain.pal", bytes).c_str(), &buf), images::PIC_OK);
    EXPECT_TRUE(std::equal(palette.begin(), palette.end(), buf));
    images::delete_pal(buf);
  }
}

TEST_F(ImagesPicnik, RefusesAShortPaletteAndReportsAMissingOne) {
  // Sizes 0, 1 and 767 all fall short of 768 and give a bad file with a null block.
  for (std::size_t size : {0u, 1u, 767u}) {
    uint8_t* buf = kUntouchedBlock;
    EXPECT_EQ(images::read_pal(file("short.pal", pattern(size)).c_str(), &buf), images::PIC_BAD_FILE) << size;
    EXPECT_EQ(buf, nullptr);
  }
  uint8_t* buf = kUntouchedBlock;
  EXPECT_EQ(images::read_pal(missing().c_str(), &buf), images::PIC_CANNOT_OPEN);
  EXPECT_EQ(buf, kUntouchedBlock);
}

TEST_F(ImagesPicnik, DeletingNullDoesNothing) {
  images::delete_nik(nullptr);
  images::delete_pal(nullptr);
  // The heap is still sound: a load and a release go on as usual.
  uint8_t* buf = nullptr;
  ASSERT_EQ(images::read_pal(file("p.pal", pattern(768)).c_str(), &buf), images::PIC_OK);
  images::delete_pal(buf);
}

// change_val looks only at the first length bytes and replaces each byte equal to old_col with
// new_col.
TEST_F(ImagesPicnik, ChangeValReplacesOneColourInThePrefix) {
  const Bytes original = {9, 1, 9, 9, 2, 9, 3, 9, 9, 0};
  const struct {
    uint8_t new_col, old_col;
    uint16_t length;
    Bytes expected;
  } cases[] = {
      {5, 9, 10, {5, 1, 5, 5, 2, 5, 3, 5, 5, 0}},
      {5, 9, 4, {5, 1, 5, 5, 2, 9, 3, 9, 9, 0}},
      {5, 9, 0, original},
      {9, 9, 10, original},
      {9, 5, 10, original},  // the order is new, then old
      {7, 0, 10, {9, 1, 9, 9, 2, 9, 3, 9, 9, 7}},
  };
  for (const auto& c : cases) {
    Bytes buf = original;
    images::change_val(c.new_col, c.old_col, buf.data(), c.length);
    EXPECT_EQ(buf, c.expected) << int{c.new_col} << " for " << int{c.old_col} << " over " << c.length;
  }
}

// A length of 65535, the largest a uint16_t holds, changes every byte but the 65536th.
TEST_F(ImagesPicnik, ChangeValCoversTheLargest16BitLength) {
  Bytes buf(65536, 9);
  images::change_val(4, 9, buf.data(), 65535);
  EXPECT_EQ(std::count(buf.begin(), buf.end(), 4), 65535);
  EXPECT_EQ(buf.back(), 9);
}

// The four statuses must have distinct texts longer than three characters, and an unknown code
// such as -42 still gets a non-null text unlike all of them.
TEST_F(ImagesPicnik, EveryStatusHasItsOwnText) {
  std::set<std::string> texts;
  for (int16_t status : {images::PIC_OK, images::PIC_NO_MEMORY, images::PIC_CANNOT_OPEN, images::PIC_BAD_FILE}) {
    const char* text = images::pic_status_text(status);
    ASSERT_NE(text, nullptr);
    EXPECT_GT(std::string(text).size(), 3u);
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), 4u);
  ASSERT_NE(images::pic_status_text(-42), nullptr);
  EXPECT_EQ(texts.count(images::pic_status_text(-42)), 0u);
}

}  // namespace
