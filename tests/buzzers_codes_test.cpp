// The buzzers' key codes against the keyboard's: the expected codes are
// written from the table in docs/buzzers.md and from the PC BIOS's table of
// extended keys, never taken from the code under test.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontend/headless/key_script.h"
#include "frontend/keys/buzzer_codes.h"
#include "frontend/keys/key_translation.h"
#include "frontend/keys/terminal_keys.h"
#include "key_bytes.h"
#include "pc/cp437.h"

namespace frontend {
namespace {

using buzzers::is_buzzer_code;

struct BuzzerRow {
  const char* name;
  int buzzer;  // 0-based
  uint8_t byte;
};

const BuzzerRow kBuzzerRows[] = {
    {"first", 0, 0xB0}, {"second", 1, 0xB1}, {"twentieth", 19, 0xC3}, {"last", 47, 0xDF},
};

class BuzzerCodeTable : public testing::TestWithParam<BuzzerRow> {};

TEST_P(BuzzerCodeTable, GivesItsByteAndBack) {
  const BuzzerRow& row = GetParam();
  EXPECT_EQ(buzzers::buzzer_code(row.buzzer), row.byte);
  EXPECT_EQ(buzzers::buzzer_number(row.byte), row.buzzer);
  EXPECT_TRUE(is_buzzer_code(row.byte));
}

INSTANTIATE_TEST_SUITE_P(Buzzers, BuzzerCodeTable, testing::ValuesIn(kBuzzerRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuzzerCodes, FortyEightCodesBetweenB0hAndDFh) {
  EXPECT_EQ(buzzers::kBuzzerCodes, 48);
  EXPECT_FALSE(is_buzzer_code(0xAF));
  EXPECT_FALSE(is_buzzer_code(0xE0));
  EXPECT_FALSE(buzzers::buzzer_number(0xE0).has_value());
}

// Every scan code the BIOS gives after a 0 for the keys of a PC keyboard:
// Shift+Tab, Alt+letters, F1-F10 in their four states, the grey keys plain
// and with Ctrl, Alt+digits and Alt+- and Alt+=, F11 and F12.
std::vector<uint8_t> bios_extended_codes() {
  std::vector<uint8_t> codes = {0x0F};
  for (int c = 0x10; c <= 0x19; ++c) codes.push_back(static_cast<uint8_t>(c));  // Alt+Q..P
  for (int c = 0x1E; c <= 0x26; ++c) codes.push_back(static_cast<uint8_t>(c));  // Alt+A..L
  for (int c = 0x2C; c <= 0x32; ++c) codes.push_back(static_cast<uint8_t>(c));  // Alt+Z..M
  for (int c = 0x3B; c <= 0x71; ++c) codes.push_back(static_cast<uint8_t>(c));  // F1-F10, 4 states
  for (int c : {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53}) codes.push_back(static_cast<uint8_t>(c));
  for (int c : {0x73, 0x74, 0x75, 0x76, 0x77, 0x84, 0x8D, 0x91, 0x92, 0x93}) codes.push_back(static_cast<uint8_t>(c));
  for (int c = 0x78; c <= 0x83; ++c) codes.push_back(static_cast<uint8_t>(c));  // Alt+1..0, -, =
  for (int c = 0x85; c <= 0x8C; ++c) codes.push_back(static_cast<uint8_t>(c));  // F11, F12
  return codes;
}

TEST(BuzzerCodes, NoBiosExtendedKeyHasABuzzersCode) {
  for (const uint8_t code : bios_extended_codes()) EXPECT_FALSE(is_buzzer_code(code)) << std::hex << int(code);
}

// Every key of the keyboard, in every combination of modifiers and locks,
// gives no buzzer byte, whatever its layout's character.
TEST(BuzzerCodes, NoKeyPressGivesABuzzersByte) {
  const char32_t symbols[] = {0, U'a', U'q', U'1', U'\u00E9', U'\u2591', U'\u256C'};
  for (int k = 0; k <= static_cast<int>(Key::Modifier); ++k) {
    for (int state = 0; state < 64; ++state) {
      for (const char32_t symbol : symbols) {
        KeyPress press{static_cast<Key>(k), symbol, static_cast<uint8_t>(state), false};
        bool awaits_text = false;
        if (const auto code = code_by_position(press, awaits_text)) {
          EXPECT_FALSE(is_buzzer_code(code->code())) << "key " << k << " state " << state;
        }
      }
    }
  }
}

// Any character the host's text input or a terminal may bring (the whole
// Basic Multilingual Plane) gives no buzzer byte: the shades and box-drawing
// pieces, which code page 437 has at B0h-DFh, are dropped.
TEST(BuzzerCodes, NoTypedCharacterGivesABuzzersByte) {
  int dropped = 0;
  for (char32_t ch = 0x20; ch < 0x10000; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) continue;  // surrogates are not characters
    std::string utf8;
    pc::append_utf8(utf8, ch);
    for (const pc::KeyCode key : text_to_codes(utf8))
      ASSERT_FALSE(is_buzzer_code(key.code())) << std::hex << uint32_t(ch);
    TerminalKeyDecoder decoder;
    std::vector<TerminalKey> keys;
    for (const char c : utf8) decoder.feed(static_cast<uint8_t>(c), keys);
    decoder.flush(keys);
    for (const TerminalKey& typed : keys) ASSERT_FALSE(is_buzzer_code(typed.key.code())) << std::hex << uint32_t(ch);
    if (const auto byte = pc::unicode_to_cp437(ch); byte && is_buzzer_code(*byte)) ++dropped;
  }
  EXPECT_EQ(dropped, 48);  // each of B0h-DFh has its character, and each was dropped
}

struct TextRow {
  const char* name;
  const char* utf8;
  test_keys::Bytes expected;
};

const TextRow kTextRows[] = {
    {"light shade B0h", "\u2591", {}},
    {"double cross CEh", "\u256C", {}},
    {"full block DBh", "\u2588", {}},
    {"upper half DFh", "\u2580", {}},
    {"inverted exclamation ADh stays", "\u00A1", {0xAD}},
    {"alpha E0h stays", "\u03B1", {0xE0}},
    {"between letters", "a\u2502b", {'a', 'b'}},
};

class BuzzerBytesInText : public testing::TestWithParam<TextRow> {};

TEST_P(BuzzerBytesInText, AreDropped) {
  EXPECT_EQ(test_keys::bytes_read(text_to_codes(GetParam().utf8)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Buzzers, BuzzerBytesInText, testing::ValuesIn(kTextRows), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

struct ScriptRow {
  const char* name;
  const char* line;
  bool ok;
  uint8_t code;  // read after a 0
};

const ScriptRow kScriptRows[] = {
    {"buzzer_1", "0 <Buzzer1>", true, 0xB0},
    {"buzzer_20_any_case", "0 <bUZZER20>", true, 0xC3},
    {"buzzer_48", "0 <Buzzer48>", true, 0xDF},
    {"buzzer_0_refused", "0 <Buzzer0>", false, 0},
    {"buzzer_49_refused", "0 <Buzzer49>", false, 0},
    {"leading_zero_refused", "0 <Buzzer01>", false, 0},
    {"sign_refused", "0 <Buzzer+1>", false, 0},
    {"shade_typed_refused", "0 \u2591", false, 0},
};

class BuzzersInKeyScripts : public testing::TestWithParam<ScriptRow> {};

TEST_P(BuzzersInKeyScripts, AreNamedNotTyped) {
  const ScriptRow& row = GetParam();
  std::istringstream in(row.line);
  const KeyScript script = parse_key_script(in);
  if (!row.ok) {
    EXPECT_FALSE(script.error.empty());
    return;
  }
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.keys.size(), 1u);
  EXPECT_EQ(script.keys[0].key, pc::KeyCode::extended(row.code));
}

INSTANTIATE_TEST_SUITE_P(Buzzers, BuzzersInKeyScripts, testing::ValuesIn(kScriptRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frontend
