// VIEWPCX: decodes a 320 x 200, 8-bit, run-length encoded PCX picture
// straight into the video window and installs its 256-colour palette.
//
// The header is skipped unread; the file is trusted to be of that one kind.
// A file that ends early does no harm: bytes past its end read as 0, so the
// missing pixels are colour 0 and decoding still stops after 64000 pixels.
#include "game/images/viewpcx.h"

#include <cstdio>

#include "game/images/picnik.h"
#include "pc/dos.h"
#include "game/screen/algraphi.h"

namespace images {

namespace {

constexpr long kHeaderSize = 128;
constexpr uint16_t kPixels = 64000;
constexpr uint8_t kRunFlag = 0xC0;
constexpr uint8_t kPaletteMarker = 0x0C;
constexpr long kPaletteWithMarker = 769;

// One byte of the file; 0 once the file has ended.
uint8_t next_byte(std::FILE* f) {
  const int c = std::getc(f);
  return c == EOF ? 0 : static_cast<uint8_t>(c);
}

void decode_pixels(std::FILE* f) {
  // The counter is tested only before each code byte: a run is written whole,
  // up to offset 64061, in the window's undisplayed tail.
  uint16_t i = 0;
  while (i < kPixels) {
    const uint8_t c = next_byte(f);
    if (c >= kRunFlag) {
      const uint8_t v = next_byte(f);
      for (int count = c & 0x3F; count > 0; --count) screen::Putpixel2(static_cast<int16_t>(i++), 0, v);
    } else {
      screen::Putpixel2(static_cast<int16_t>(i++), 0, c);
    }
  }
}

// The marker right behind the pixel data, or else where the format puts it,
// 769 bytes before the end. A file too short for the second place has none.
bool find_palette(std::FILE* f) {
  if (next_byte(f) == kPaletteMarker) return true;
  if (std::fseek(f, -kPaletteWithMarker, SEEK_END) != 0) return false;
  return next_byte(f) == kPaletteMarker;
}

}  // namespace

void viewpcx(const char* fic) {
  std::FILE* f = dos::fopen(fic, "rb");
  if (f == nullptr) return;
  std::fseek(f, kHeaderSize, SEEK_SET);

  // Black first, so the picture builds up unseen.
  for (int i = 0; i < 256; ++i) screen::Setpal(static_cast<uint8_t>(i), 0, 0, 0);

  decode_pixels(f);

  if (find_palette(f)) {
    for (int i = 0; i < 256; ++i) {
      const uint8_t r = next_byte(f) / 4;
      const uint8_t g = next_byte(f) / 4;
      const uint8_t b = next_byte(f) / 4;
      screen::Setpal(static_cast<uint8_t>(i), r, g, b);
    }
  }
  std::fclose(f);
}

int16_t check_pcx(const char* fic) {
  std::FILE* f = dos::fopen(fic, "rb");
  if (f == nullptr) return PIC_CANNOT_OPEN;
  bool good = false;
  if (std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) >= kHeaderSize + kPaletteWithMarker &&
      std::fseek(f, -kPaletteWithMarker, SEEK_END) == 0) {
    good = std::getc(f) == kPaletteMarker;
  }
  std::fclose(f);
  return good ? PIC_OK : PIC_BAD_FILE;
}

}  // namespace images
