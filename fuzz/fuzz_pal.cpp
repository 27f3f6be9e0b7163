// read_pal on any bytes: 768 bytes or more load the first 768 as they are;
// fewer are refused as damaged, with no block.
#include <cstring>

#include "fuzz_support.h"
#include "game/images/picnik.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testing_support::BoundMachine pc;
  fuzz::enter_workspace();
  fuzz::write_file("f.pal", data, size);

  uint8_t* block = nullptr;
  const int16_t status = images::read_pal("f.pal", &block);
  if (size < 768) {
    FUZZ_CHECK(status == images::PIC_BAD_FILE && block == nullptr);
  } else {
    FUZZ_CHECK(status == images::PIC_OK && block != nullptr);
    FUZZ_CHECK(std::memcmp(block, data, 768) == 0);
  }
  images::delete_pal(block);
  return 0;
}
