// The party's small texts: key names as printed on the keys, and CSV
// fields that survive any key.
#include <gtest/gtest.h>

#include "frontend/party/csv.h"
#include "frontend/party/key_names.h"

namespace {

struct KeyCase {
  const char* name;
  uint8_t code;
  bool extended;
  const char* printed;
};

const KeyCase kKeys[] = {
    {"Letter", 'a', false, "a"},
    {"CapitalLetter", 'Q', false, "Q"},
    {"Space", ' ', false, "Space"},
    {"Comma", ',', false, ","},
    {"AccentedLetterOfCodePage437", 0x82, false, "é"},
    {"Enter", 13, false, "Enter"},
    {"CtrlLetter", 1, false, "Ctrl+A"},
    {"CtrlBackspace", 127, false, "Ctrl+Backspace"},
    {"F1", 0x3B, true, "F1"},
    {"F10", 0x44, true, "F10"},
    {"F11", 0x85, true, "F11"},
    {"ShiftF12", 0x88, true, "Shift+F12"},
    {"CtrlF1", 0x5E, true, "Ctrl+F1"},
    {"AltF10", 0x71, true, "Alt+F10"},
    {"Up", 0x48, true, "Up"},
    {"CtrlRight", 0x74, true, "Ctrl+Right"},
    {"AltQ", 0x10, true, "Alt+Q"},
    {"AltM", 0x32, true, "Alt+M"},
    {"Alt1", 0x78, true, "Alt+1"},
    {"Alt0", 0x81, true, "Alt+0"},
    {"UnknownScanCode", 0x9F, true, "Ext 9Fh"},
};

class KeyNames : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyNames, AreAsPrintedOnTheKeys) {
  EXPECT_EQ(party::key_name(GetParam().code, GetParam().extended), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyNames, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

struct CsvCase {
  const char* name;
  std::vector<std::string> fields;
  const char* line;
};

const CsvCase kCsv[] = {
    {"PlainFields", {"2025-03-01 21:00:00", "1", "a", "", "7"}, "2025-03-01 21:00:00,1,a,,7"},
    {"Comma", {"x", ","}, "x,\",\""},
    {"Quote", {"\"", "y"}, "\"\"\"\",y"},
    {"SpaceKeptAtTheEnds", {" ", "a b"}, "\" \",a b"},
    {"Utf8", {"é", "Ctrl+\\"}, "é,Ctrl+\\"},
};

class CsvLines : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvLines, QuoteWhatNeedsItAndReadBackTheSameFields) {
  EXPECT_EQ(party::csv_line(GetParam().fields), GetParam().line);
  EXPECT_EQ(party::csv_fields(GetParam().line), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(Fields, CsvLines, ::testing::ValuesIn(kCsv),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvLines, BrokenQuotingIsNoLine) {
  for (const char* line : {"a,\"b", "a,b\"c", "\"a\"b,c", "\"", "2025-03-01 21:00:00,1,\","}) {
    EXPECT_EQ(party::csv_fields(line), std::nullopt) << line;
  }
}

}  // namespace
