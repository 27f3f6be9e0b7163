// The party's small texts: key names as printed on the keys, CSV fields
// that survive any key, the results side by side and the charts' names.
#include <gtest/gtest.h>

#include "frontend/party/chart_files.h"
#include "frontend/party/csv.h"
#include "frontend/keys/key_names.h"
#include "frontend/party/results_text.h"

namespace {

// Each case gives a key byte, whether it arrived as an extended key, and the exact text key_name
// must return. The name also becomes the gtest case name, so it must be unique and contain only
// letters, digits and underscores.
struct KeyCase {
  const char* name;
  // With extended false this is a character code, and with extended true a scan code, so one byte
  // can name two keys: 0x48 prints as "Up" when extended and as "H" when not. Bytes B0h to DFh
  // print as buzzers either way, counting from Buzzer1 at B0h, so C3h is 19 past it and prints as
  // Buzzer20.
  uint8_t code;
  bool extended;
  const char* printed;
};

// clang-format off
const KeyCase kKeys[] = {
    {"Letter", 'a', false, "a"},
    {"Capital", 'A', false, "A"},
    {"Digit", '7', false, "7"},
    {"Space", ' ', false, "Space"},
    {"Comma", ',', false, ","},
    {"Enter", 13, false, "Enter"},
    {"Backspace", 8, false, "Backspace"},
    {"Tab", 9, false, "Tab"},
    {"CtrlA", 1, false, "Ctrl+A"},
    {"CtrlBackspace", 127, false, "Ctrl+Backspace"},
    {"EAcute", 0x82, false, "\xC3\xA9"},
    {"AGrave", 0x85, false, "\xC3\xA0"},
    {"F1", 0x3B, true, "F1"},
    {"F10", 0x44, true, "F10"},
    {"F11", 0x85, true, "F11"},
    {"F12", 0x86, true, "F12"},
    {"ShiftF1", 0x54, true, "Shift+F1"},
    {"ShiftF12", 0x88, true, "Shift+F12"},
    {"CtrlF1", 0x5E, true, "Ctrl+F1"},
    {"CtrlF12", 0x8A, true, "Ctrl+F12"},
    {"AltF3", 0x6A, true, "Alt+F3"},
    {"AltF10", 0x71, true, "Alt+F10"},
    {"Up", 0x48, true, "Up"},
    {"CapitalHIsNotUp", 0x48, false, "H"},
    {"Down", 0x50, true, "Down"},
    {"Left", 0x4B, true, "Left"},
    {"Right", 0x4D, true, "Right"},
    {"Home", 0x47, true, "Home"},
    {"PageDown", 0x51, true, "PgDn"},
    {"Delete", 0x53, true, "Del"},
    {"CtrlUp", 0x8D, true, "Ctrl+Up"},
    {"CtrlRight", 0x74, true, "Ctrl+Right"},
    {"Ctrl2", 0x03, true, "Ctrl+2"},
    {"AltQ", 0x10, true, "Alt+Q"},
    {"AltM", 0x32, true, "Alt+M"},
    {"Alt1", 0x78, true, "Alt+1"},
    {"Alt0", 0x81, true, "Alt+0"},
    {"ShiftTab", 0x0F, true, "Shift+Tab"},
    {"UnknownScanCode", 0x9F, true, "Ext 9Fh"},
    {"FirstBuzzer", 0xB0, true, "Buzzer1"},
    {"LastBuzzer", 0xDF, true, "Buzzer48"},
    // A saved setup keeps the byte alone: still the buzzer, not a box piece.
    {"FirstBuzzerFromASetup", 0xB0, false, "Buzzer1"},
    {"TwentiethBuzzerFromASetup", 0xC3, false, "Buzzer20"},
    {"LastBuzzerFromASetup", 0xDF, false, "Buzzer48"},
    {"GuillemetBeforeTheBuzzers", 0xAF, false, "\xC2\xBB"},
    {"GreekAfterTheBuzzers", 0xE0, false, "\xCE\xB1"},
    {"Blank", 0xFF, false, "Code FFh"},
};
// clang-format on

class KeyNames : public ::testing::TestWithParam<KeyCase> {};

// Builds the key with pc::KeyCode::of from the byte and the flag and compares the whole string, so
// any extra space or change of letter case makes the test fail.
TEST_P(KeyNames, AreAsPrintedOnTheKeys) {
  EXPECT_EQ(frontend::key_name(pc::KeyCode::of(GetParam().code, GetParam().extended)), GetParam().printed);
}

// The lambda names each instance after its case, so a failure is reported as
// Keys/KeyNames.AreAsPrintedOnTheKeys/F12 rather than by its index.
INSTANTIATE_TEST_SUITE_P(Keys, KeyNames, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

struct CsvCase {
  const char* name;
  std::vector<std::string> fields;
  const char* line;
};

// Each case is checked in both directions. A field is quoted only when it holds a comma or a quote
// or begins or ends with a space, and a quote inside a field is doubled. An empty field stays
// empty, so "a,,7" has two commas together.
const CsvCase kCsv[] = {
    {"PlainFields", {"2025-03-01 21:00:00", "1", "a", "", "7"}, "2025-03-01 21:00:00,1,a,,7"},
    {"Comma", {"x", ","}, "x,\",\""},
    {"Quote", {"\"", "y"}, "\"\"\"\",y"},
    {"SpaceKeptAtTheEnds", {" ", "a b"}, "\" \",a b"},
    {"Utf8", {"é", "Ctrl+\\"}, "é,Ctrl+\\"},
};

class CsvLines : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvLines, QuoteWhatNeedsItAndReadBackTheSameFields) {
  // Writing must give exactly this line, with no extra quotes around fields that don't need them.
  EXPECT_EQ(party::csv_line(GetParam().fields), GetParam().line);
  // Reading the same line must give back the original fields, so quoting and unquoting undo each
  // other.
  EXPECT_EQ(party::csv_fields(GetParam().line), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(Fields, CsvLines, ::testing::ValuesIn(kCsv),
                         [](const auto& info) { return std::string(info.param.name); });

// Each of these lines must be refused as a whole, not read in part: a quote left open, a quote
// inside an unquoted field, text after a closing quote, a lone quote, and a final quoted field
// holding only a comma that is never closed.
TEST(CsvLines, BrokenQuotingIsNoLine) {
  for (const char* line : {"a,\"b", "a,b\"c", "\"a\"b,c", "\"", "2025-03-01 21:00:00,1,\","}) {
    EXPECT_EQ(party::csv_fields(line), std::nullopt) << line;
  }
}

struct SideBySideCase {
  const char* name;
  const char* left;
  const char* right;
  const char* text;
};

// With column 6, a left line shorter than 6 characters is padded up to column 6. A 7-character
// line gets two spaces instead. Columns count characters, so "é" is two bytes but still gets five
// spaces. Rows with no right text keep the left line bare, with no trailing spaces, and rows with
// no left text start with six spaces.
const SideBySideCase kSideBySide[] = {
    {"RightStartsAtItsColumn", "ab\ncd\n", "1\n2\n", "ab    1\ncd    2\n"},
    {"CountsCharactersNotBytes", "é\n", "1\n", "é     1\n"},
    {"LongerLeftLinesKeepTwoSpaces", "abcdefg\n", "1\n", "abcdefg  1\n"},
    {"MoreLeftLines", "a\nb\nc\n", "1\n", "a     1\nb\nc\n"},
    {"MoreRightLines", "a\n", "1\n2\n", "a     1\n      2\n"},
};

class SideBySide : public ::testing::TestWithParam<SideBySideCase> {};

TEST_P(SideBySide, PutsTheRightTextAtItsColumn) {
  EXPECT_EQ(party::side_by_side(GetParam().left, GetParam().right, 6), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, SideBySide, ::testing::ValuesIn(kSideBySide),
                         [](const auto& info) { return std::string(info.param.name); });

// The first race keeps the host's name unchanged. Later races insert "-N" before the extension, or
// append it when there is none, as "race" becomes "race-12".
TEST(ChartFile, NamedByTheHostIsTheFirstRacesAndNumberedForTheNext) {
  EXPECT_EQ(party::numbered_chart_file("out/race.png", 1), "out/race.png");
  EXPECT_EQ(party::numbered_chart_file("out/race.png", 2), "out/race-2.png");
  EXPECT_EQ(party::numbered_chart_file("race", 12), "race-12");
}

}  // namespace
