// The text screen, the console's output and its line input.
#include <gtest/gtest.h>

#include <string>

#include <cstdio>
#include <cstdlib>

#include "pc/console.h"
#include "pc/cp437.h"
#include "pc/keyboard.h"
#include "pc/text_screen.h"
#include "support/console_capture.h"

namespace {

// The tab moves from column 2 to column 8, so "c" lands after six spaces. CR LF starts row 1 at
// column 0, and the backspace steps back one column so that Y overwrites X, which leaves the
// cursor at column 1.
TEST(TextScreen, TeletypeHandlesLineEndsTabsAndBackspace) {
  pc::TextScreen s;
  for (char c : std::string("ab\tc\r\nX\bY")) s.teletype(static_cast<uint8_t>(c));
  EXPECT_EQ(s.row_text(0), "ab      c");
  EXPECT_EQ(s.row_text(1), "Y");
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST(TextScreen, WritingPastTheLastRowScrollsUp) {
  pc::TextScreen s;
  // Letters A to Y fill rows 0 to 24. The line end after Y and the one after Z each scroll the
  // screen up one row, so A and B are gone, C is at the top, and the cursor stays on the blank
  // last row.
  for (int i = 0; i < 26; ++i) {
    s.teletype(static_cast<uint8_t>('A' + i));
    s.teletype('\r');
    s.teletype('\n');
  }
  EXPECT_EQ(s.row_text(0), "C");
  EXPECT_EQ(s.row_text(23), "Z");
  EXPECT_EQ(s.row_text(24), "");
  EXPECT_EQ(s.cursor_row(), 24);
}

TEST(TextScreen, AFullLineWrapsToTheNext) {
  pc::TextScreen s;
  // The 81st character does not fit in 80 columns, so it goes to column 0 of the next row.
  for (int i = 0; i < 81; ++i) s.teletype('x');
  EXPECT_EQ(s.row_text(0), std::string(80, 'x'));
  EXPECT_EQ(s.row_text(1), "x");
}

TEST(Cp437, MapsToUnicodeAndBack) {
  EXPECT_EQ(pc::cp437_to_unicode(0x82), U'é');
  EXPECT_EQ(pc::cp437_to_unicode(0xF8), U'°');
  EXPECT_EQ(pc::cp437_to_unicode(0xDB), U'█');
  EXPECT_EQ(pc::cp437_to_unicode(0x01), U'☺');
  // Every byte from 20h upwards, except 7Fh, must come back unchanged after a trip through
  // Unicode.
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;
    EXPECT_EQ(pc::unicode_to_cp437(pc::cp437_to_unicode(static_cast<uint8_t>(b))), b) << b;
  }
  EXPECT_FALSE(pc::unicode_to_cp437(U'€'));
  EXPECT_EQ(pc::cp437_text_to_utf8("R\x82sultat N\xF8\n"), "Résultat N°\n");
  EXPECT_EQ(pc::utf8_text_to_cp437("Résultat N°\n"), "R\x82sultat N\xF8\n");
  // A character missing from the code page and a UTF-8 sequence cut off at the end each become a
  // single '?'.
  EXPECT_EQ(pc::utf8_text_to_cp437("1 \xE2\x82\xAC, a cut \xC3"), "1 ?, a cut ?") << "no euro in the code page";
}

// The console writes to the screen and to the capture, and reads keys from the keyboard. capture
// is declared after console, so console is constructed before capture is built on it.
struct ConsoleTest : ::testing::Test {
  std::string mirrored() { return capture.text(); }
  // Pushes each byte as a plain character key code, never as an extended one.
  void type(const std::string& keys) {
    for (char c : keys) keyboard.push(pc::KeyCode::character(static_cast<uint8_t>(c)));
  }

  pc::TextScreen screen;
  pc::Keyboard keyboard;
  pc::Console console{screen, keyboard};
  testing_support::ConsoleCapture capture{console};
};

TEST_F(ConsoleTest, OutputGoesToTheScreenAndToTheMirrorAsUtf8) {
  console.write("R\x82sultat:\n\nNo 1\n");
  EXPECT_EQ(screen.row_text(0), "R\x82sultat:");
  EXPECT_EQ(screen.row_text(2), "No 1");
  // Without the CR, the cursor would stay at column 4 after "No 1".
  EXPECT_EQ(screen.cursor_col(), 0);  // "\n" is CR LF on the console
  EXPECT_EQ(mirrored(), "Résultat:\n\nNo 1\n");
}

// Typing "x" and then a backspace echoes backspace, space, backspace to the mirror, which erases
// the x. The Up key and the Tab are dropped and echo nothing. Enter ends the line, is echoed as
// "\n", and is not part of the result.
TEST_F(ConsoleTest, LineInputEchoesEditsAndIgnoresOtherKeys) {
  type("1x\b2");
  keyboard.push(pc::KeyCode::extended(0x48));  // Up: not text
  type("\t3\r");
  EXPECT_EQ(console.read_line(), "123");
  EXPECT_EQ(screen.row_text(0), "123");
  EXPECT_EQ(mirrored(), "1x\b \b23\n");
}

TEST_F(ConsoleTest, BackspaceOnAnEmptyLineDoesNothing) {
  // With no text to erase, the backspaces are neither echoed nor counted, so the mirror shows only
  // "7\n".
  type("\b\b7\r");
  EXPECT_EQ(console.read_line(), "7");
  EXPECT_EQ(mirrored(), "7\n");
}

struct DecimalCase {
  const char* name;
  const char* line;
  std::optional<long> value;
};

class DecimalLine : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalLine, IsReadAsAWholeNumberOrRefused) {
  // Spaces around the number and one sign are accepted. Empty text, letters, a second number, or a
  // value too large for a long all give nullopt instead of a partial value.
  EXPECT_EQ(pc::parse_decimal_line(GetParam().line), GetParam().value) << '"' << GetParam().line << '"';
}

INSTANTIATE_TEST_SUITE_P(Lines, DecimalLine,
                         ::testing::Values(DecimalCase{"Four", "4", 4}, DecimalCase{"SpacesAround", " 20 ", 20},
                                           DecimalCase{"Negative", "-1", -1}, DecimalCase{"PlusSign", "+7", 7},
                                           DecimalCase{"Zero", "0", 0}, DecimalCase{"Empty", "", std::nullopt},
                                           DecimalCase{"OnlySpaces", "   ", std::nullopt},
                                           DecimalCase{"Letters", "abc", std::nullopt},
                                           DecimalCase{"TrailingLetters", "12abc", std::nullopt},
                                           DecimalCase{"TwoNumbers", "1 2", std::nullopt},
                                           DecimalCase{"TooLarge", "99999999999999999999999", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
