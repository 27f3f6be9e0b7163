// viewpcx and check_pcx on any bytes, against a decoder written from the
// file's description: the same pixels in the video window (a run may reach
// offset 64061, never further), bytes past the file's end read as 0, the
// palette from behind the pixel data or 769 bytes before the end, else black.
#include <algorithm>
#include <array>
#include <cstring>

#include "fuzz_support.h"
#include "game/images/picnik.h"
#include "game/images/viewpcx.h"

namespace {

constexpr uint8_t kUntouched = 0x5A;
constexpr std::size_t kWindow = 0x10000;

struct Expected {
  std::array<uint8_t, kWindow> window;
  pc::Palette dac{};  // black unless a palette is found
};

void decode(const uint8_t* data, size_t size, Expected& e) {
  e.window.fill(kUntouched);
  e.dac.fill(0);
  size_t pos = 128;
  auto next = [&]() -> uint8_t { return pos < size ? data[pos++] : (++pos, 0); };
  unsigned i = 0;
  while (i < 64000) {
    const uint8_t c = next();
    if (c >= 0xC0) {
      const uint8_t v = next();
      for (int n = c & 0x3F; n > 0; --n) e.window[i++ & 0xFFFF] = v;
    } else {
      e.window[i++] = c;
    }
  }
  size_t palette = 0;
  bool found = false;
  if (next() == 0x0C) {
    found = true;
    palette = pos;
  } else if (size >= 769 && data[size - 769] == 0x0C) {
    found = true;
    palette = size - 768;
  }
  if (found) {
    for (size_t k = 0; k < 768; ++k) e.dac[k] = palette + k < size ? data[palette + k] / 4 : 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testing_support::BoundMachine pc;
  static Expected expected;
  fuzz::enter_workspace();
  fuzz::write_file("f.pcx", data, size);

  uint8_t* window = pc.machine.vga.window();
  std::fill(window, window + kWindow, kUntouched);
  images::viewpcx("f.pcx");
  decode(data, size, expected);
  FUZZ_CHECK(std::memcmp(window, expected.window.data(), kWindow) == 0);
  FUZZ_CHECK(pc.machine.vga.dac() == expected.dac);
  FUZZ_CHECK(std::all_of(window + 64062, window + kWindow, [](uint8_t b) { return b == kUntouched; }));

  const bool showable = size >= 128 + 769 && data[size - 769] == 0x0C;
  FUZZ_CHECK(images::check_pcx("f.pcx") == (showable ? images::PIC_OK : images::PIC_BAD_FILE));
  return 0;
}
