// read_nik on any bytes: a loaded bitmap is exactly the header's width x
// height bytes that follow it in the file; every refusal hands back no block
// and says why (-3 damaged, -1 no pixels).
#include <cstring>

#include "fuzz_support.h"
#include "game/images/picnik.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testing_support::BoundMachine pc;
  fuzz::enter_workspace();
  fuzz::write_file("f.nik", data, size);

  int16_t width = 77;
  int16_t height = 88;
  uint8_t* block = nullptr;
  const int16_t status = images::read_nik("f.nik", &width, &height, &block);

  if (size < 4) {
    FUZZ_CHECK(status == images::PIC_BAD_FILE && width == 77 && height == 88 && block == nullptr);
    return 0;
  }
  const auto w = static_cast<int16_t>(data[0] | (data[1] << 8));
  const auto h = static_cast<int16_t>(data[2] | (data[3] << 8));
  FUZZ_CHECK(width == w && height == h);
  const long pixels = long{w} * long{h};
  if (w < 0 || h < 0 || pixels > 65535) {
    FUZZ_CHECK(status == images::PIC_BAD_FILE && block == nullptr);
  } else if (pixels == 0) {
    FUZZ_CHECK(status == images::PIC_NO_MEMORY && block == nullptr);
  } else if (size - 4 < static_cast<size_t>(pixels)) {
    FUZZ_CHECK(status == images::PIC_BAD_FILE && block == nullptr);
  } else {
    FUZZ_CHECK(status == images::PIC_OK && block != nullptr);
    FUZZ_CHECK(std::memcmp(block, data + 4, static_cast<size_t>(pixels)) == 0);
  }
  images::delete_nik(block);
  return 0;
}
