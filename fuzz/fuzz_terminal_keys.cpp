// Bytes typed at a terminal, any of them: the decoder gives at most one key
// per byte (plus the Esc that a flush lets go), extended keys only with scan
// codes of keys it knows, never a lone code 0 (the game would take the next
// key as its second half), and holds nothing after a flush.
#include <set>
#include <vector>

#include "frontend/session/terminal_keys.h"
#include "fuzz_support.h"

namespace {

const std::set<uint8_t> kScanCodes = {0x03, 0x48, 0x50, 0x4B, 0x4D, 0x47, 0x4F, 0x49, 0x51, 0x52, 0x53, 0x3B, 0x3C,
                                      0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x85, 0x86};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  frontend::TerminalKeyDecoder decoder;
  std::vector<frontend::TerminalKey> keys;
  for (size_t i = 0; i < size; ++i) {
    // FFh, which no terminal sends, stands for the pause after which the
    // reader flushes.
    if (data[i] == 0xFF) {
      decoder.flush(keys);
      FUZZ_CHECK(!decoder.pending());
      continue;
    }
    decoder.feed(data[i], keys);
  }
  decoder.flush(keys);
  FUZZ_CHECK(!decoder.pending());
  FUZZ_CHECK(keys.size() <= size + 1);
  for (const auto& k : keys) {
    if (k.extended) FUZZ_CHECK(kScanCodes.count(k.code) == 1);
    if (!k.extended) FUZZ_CHECK(k.code != 0);
  }
  return 0;
}
