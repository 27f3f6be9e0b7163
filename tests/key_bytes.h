// The bytes a DOS program reads for some key presses: each pushed into a
// BIOS keyboard and read back, so that tables of keys can be written as the
// BIOS's own bytes ({0, 0x48} for Up) and checked through the one place
// that lays keys out as codes.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/key_code.h"
#include "pc/keyboard.h"

namespace test_keys {

using Bytes = std::vector<uint8_t>;

inline Bytes bytes_read(const std::vector<pc::KeyCode>& keys) {
  pc::Keyboard keyboard;
  for (const pc::KeyCode key : keys) keyboard.push(key);
  Bytes bytes;
  while (keyboard.queued() > 0) bytes.push_back(keyboard.read_key());
  return bytes;
}

}  // namespace test_keys
