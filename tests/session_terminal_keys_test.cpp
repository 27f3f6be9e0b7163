// Key presses typed at a terminal, as BIOS codes.
#include <gtest/gtest.h>

#include "frontend/session/terminal_keys.h"

namespace {

using frontend::TerminalKey;

std::vector<TerminalKey> decode(const std::string& bytes, bool flush = true) {
  frontend::TerminalKeyDecoder d;
  std::vector<TerminalKey> keys;
  for (char c : bytes) d.feed(static_cast<uint8_t>(c), keys);
  if (flush) d.flush(keys);
  return keys;
}

TEST(TerminalKeys, TranslatesWhatTerminalsSend) {
  const std::pair<std::string, std::vector<TerminalKey>> table[] = {
      {"a", {{false, 'a'}}},
      {"\r", {{false, 13}}},
      {"\n", {{false, 13}}},
      {"\r\n", {{false, 13}}},  // one Enter
      {"\r\r", {{false, 13}, {false, 13}}},
      {"\x7f", {{false, 8}}},
      {"\b", {{false, 8}}},
      {"\t", {{false, 9}}},
      {"\x1b", {{false, 27}}},  // a lone Esc, after the pause
      {"\x1bx", {{false, 27}, {false, 'x'}}},
      {"\x1b[A", {{true, 0x48}}},
      {"\x1b[B", {{true, 0x50}}},
      {"\x1b[C", {{true, 0x4D}}},
      {"\x1b[D", {{true, 0x4B}}},
      {"\x1b[H", {{true, 0x47}}},
      {"\x1bOF", {{true, 0x4F}}},
      {"\x1b[1;5A", {{true, 0x48}}},
      {"\x1b[2~", {{true, 0x52}}},
      {"\x1b[3~", {{true, 0x53}}},
      {"\x1b[5~", {{true, 0x49}}},
      {"\x1b[6~", {{true, 0x51}}},
      {"\x1bOP", {{true, 0x3B}}},
      {"\x1bOS", {{true, 0x3E}}},
      {"\x1b[15~", {{true, 0x3F}}},
      {"\x1b[21~", {{true, 0x44}}},
      {"\x1b[23~", {{true, 0x85}}},
      {"\x1b[24~", {{true, 0x86}}},
      {"\x1b[99~", {}},  // unknown: dropped
      {"\x1b[4294967299~", {}},  // not Delete (3) by wrapping round
      {"é", {{false, 0x82}}},
      {"€", {}},         // not in code page 437
      {"\xc3" "a", {{false, 'a'}}},  // a broken character is dropped
      // NUL (Ctrl+@, Ctrl+Space): the BIOS's Ctrl+2; a lone 0 would swallow
      // the next key as its second half.
      {std::string("\0a", 2), {{true, 0x03}, {false, 'a'}}},
  };
  for (const auto& [bytes, keys] : table) EXPECT_EQ(decode(bytes), keys) << "bytes of length " << bytes.size();
}

TEST(TerminalKeys, HoldsAnEscUntilItKnowsWhatFollows) {
  frontend::TerminalKeyDecoder d;
  std::vector<TerminalKey> keys;
  d.feed(0x1b, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(d.pending());
  d.feed('[', keys);
  d.feed('A', keys);
  EXPECT_FALSE(d.pending());
  EXPECT_EQ(keys, (std::vector<TerminalKey>{{true, 0x48}}));
}

}  // namespace
