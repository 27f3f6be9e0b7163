// Bytes typed at a terminal, any of them (kitty protocol events too), with
// releases reported (the keyboard check) and not: the decoder gives at most
// one key per byte (plus the Esc that a flush lets go), extended keys only
// with scan codes of keys the BIOS has, never a lone code 0 (the game would
// take the next key as its second half), no release unless asked for, and
// holds nothing after a flush.
#include <set>
#include <vector>

#include "frontend/keys/terminal_keys.h"
#include "fuzz_support.h"

namespace {

// The BIOS's extended keys: Ctrl+2, Shift+Tab, Alt with a letter, the
// function keys with their modifiers, the grey keys plain and with Ctrl, Alt
// with a digit, - or =.
std::set<uint8_t> scan_codes() {
  std::set<uint8_t> codes = {0x03, 0x0F, 0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52,
                             0x53, 0x73, 0x74, 0x75, 0x76, 0x77, 0x84, 0x8D, 0x91, 0x92, 0x93};
  for (int c = 0x10; c <= 0x19; ++c) codes.insert(static_cast<uint8_t>(c));
  for (int c = 0x1E; c <= 0x26; ++c) codes.insert(static_cast<uint8_t>(c));
  for (int c = 0x2C; c <= 0x32; ++c) codes.insert(static_cast<uint8_t>(c));
  for (int c = 0x3B; c <= 0x44; ++c) codes.insert(static_cast<uint8_t>(c));
  for (int c = 0x54; c <= 0x71; ++c) codes.insert(static_cast<uint8_t>(c));
  for (int c = 0x78; c <= 0x83; ++c) codes.insert(static_cast<uint8_t>(c));
  for (int c = 0x85; c <= 0x8C; ++c) codes.insert(static_cast<uint8_t>(c));
  return codes;
}

const std::set<uint8_t> kScanCodes = scan_codes();

// The bytes through a decoder, releases reported or not: the checks above.
void check_decoder(const uint8_t* data, size_t size, bool releases) {
  frontend::TerminalKeyDecoder decoder;
  decoder.report_releases(releases);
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
    if (k.key.is_extended()) FUZZ_CHECK(kScanCodes.count(k.key.code()) == 1);
    if (!k.key.is_extended()) FUZZ_CHECK(k.key.code() != 0);
    if (!releases) FUZZ_CHECK(!k.released);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check_decoder(data, size, false);
  check_decoder(data, size, true);  // the keyboard check's
  return 0;
}
