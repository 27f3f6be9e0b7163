// Key scripts and their feed on the virtual clock.
#include <gtest/gtest.h>

#include <sstream>

#include "frontend/headless/key_script.h"
#include "pc/clock.h"
#include "pc/halt.h"

namespace {

using frontend::ScriptKey;

// Wraps the character form of a key code, so the tables below can be written as plain byte values.
constexpr pc::KeyCode ch(uint8_t code) { return pc::KeyCode::character(code); }
// Wraps the extended form, which takes the key's scan code; these keys reach the game as 0
// followed by that code.
constexpr pc::KeyCode ext(uint8_t scan_code) { return pc::KeyCode::extended(scan_code); }

// parse_key_script reads from a stream, so the text goes through an istringstream; the result
// carries both the keys and an error string.
frontend::KeyScript parse(const std::string& text) {
  std::istringstream in(text);
  return frontend::parse_key_script(in);
}

// Covers a comment line, a blank line, a comment after a key, a lower-case name, a lone '#' taken
// as the key itself, a CRLF ending and a tab between time and key.
TEST(KeyScript, ReadsCharactersNamesAndComments) {
  const auto script = parse(
      "# a comment line\n"
      "\n"
      "0 a\n"
      "10 <Esc>   # Esc\n"
      "10 <f11>\n"
      "20 #\n"
      "30 é\r\n"
      "40\t<Space>\n");
  ASSERT_EQ(script.error, "");
  // Equal times on successive lines are accepted, and é becomes code-page byte 0x82.
  const std::vector<ScriptKey> expected = {{0, ch('a')},  {10, ch(27)},   {10, ext(0x85)},
                                           {20, ch('#')}, {30, ch(0x82)}, {40, ch(' ')}};
  EXPECT_EQ(script.keys, expected);
}

TEST(KeyScript, KnowsEveryNamedKey) {
  const std::pair<const char*, pc::KeyCode> table[] = {{"Esc", ch(27)},      {"Enter", ch(13)},   {"Space", ch(32)},
                                                       {"Backspace", ch(8)}, {"Tab", ch(9)},      {"Up", ext(0x48)},
                                                       {"Down", ext(0x50)},  {"Left", ext(0x4B)}, {"Right", ext(0x4D)},
                                                       {"Home", ext(0x47)},  {"End", ext(0x4F)},  {"PgUp", ext(0x49)},
                                                       {"PgDn", ext(0x51)},  {"Ins", ext(0x52)},  {"Del", ext(0x53)},
                                                       {"F1", ext(0x3B)},    {"F10", ext(0x44)},  {"F11", ext(0x85)},
                                                       {"F12", ext(0x86)}};
  // key_by_name gives an optional-like value that compares equal to the KeyCode; streaming the
  // name labels a failing row.
  for (const auto& [name, key] : table) EXPECT_EQ(frontend::key_by_name(name), key) << name;
  EXPECT_FALSE(frontend::key_by_name("F13"));
}

TEST(KeyScript, RefusesBadLinesNamingTheLine) {
  const std::pair<const char*, const char*> table[] = {
      {"0 a\n5\n", "line 2: expected"},
      {"x a\n", "line 1: the time"},
      {"-5 a\n", "line 1: the time"},
      // Times whose microseconds or calendar seconds no clock integer holds.
      {"9223372036854775807 a\n", "line 1: the time"},
      {"0 a\n1000000000000 b\n", "line 2: the time"},
      {"10 a\n5 b\n", "line 2: times must not decrease"},
      {"0 <Foo>\n", "line 1: unknown key name <Foo>"},
      {"0 ab\n", "line 1: \"ab\" is not one key"},
      {"0 a b\n", "line 1: one key a line"},
      {"0 €\n", "line 1: \"€\" is not a key"},
  };
  // rfind(error, 0) == 0 is a starts-with test, so only the leading part of each message is fixed.
  for (const auto& [text, error] : table) {
    const auto script = parse(text);
    EXPECT_EQ(script.error.rfind(error, 0), 0u) << text << " gave " << script.error;
    // A bad line discards every key, even good keys on earlier lines, as in the first row.
    EXPECT_TRUE(script.keys.empty());
  }
}

// Script times are milliseconds: 999999999999 ms puts the clock at 999999999999000 us, and its
// 999999999 whole seconds are added to a calendar that starts at 1000000000.
TEST(KeyScript, TheLatestTimeIsAcceptedAndPlayedAtItsSecond) {
  const auto script = parse("999999999999 z\n");
  ASSERT_TRUE(script.error.empty()) << script.error;
  pc::VirtualClock clock;
  pc::Keyboard kb;
  frontend::ScriptFeed feed(script.keys, clock, kb);
  // Reads now go through the feed; set_feed(nullptr) at the end unhooks it before feed, declared
  // after kb, is destroyed.
  kb.set_feed(&feed);
  // The queue is empty, so the read waits and the clock jumps to the key's time.
  EXPECT_EQ(kb.read_key(), 'z');
  EXPECT_EQ(clock.now_us(), 999'999'999'999'000);
  EXPECT_EQ(clock.calendar_s(), 1'000'000'000 + 999'999'999);
  kb.set_feed(nullptr);
}

TEST(ScriptFeed, KeysEnterTheQueueWhenTheClockReachesTheirTime) {
  pc::VirtualClock clock;
  pc::Keyboard kb;
  frontend::ScriptFeed feed(parse("0 a\n500 b\n2000 <Up>\n").keys, clock, kb);
  kb.set_feed(&feed);
  EXPECT_EQ(kb.queued(), 1u);  // the key at time 0 is there from the start
  EXPECT_EQ(kb.read_key(), 'a');
  clock.pause_ms(600);  // a pause lets the key at 500 in
  EXPECT_EQ(kb.queued(), 1u);
  EXPECT_EQ(kb.read_key(), 'b');
  // A poll of the empty queue moves the clock to the next key, but still
  // answers "no key" so the game reads the new time first.
  EXPECT_FALSE(kb.key_waiting());
  // The key at 2000 ms sets the clock to 2000 × 1000 = 2000000 us.
  EXPECT_EQ(clock.now_us(), 2'000'000);
  EXPECT_TRUE(kb.key_waiting());
  // Up is extended, so it arrives as two reads: 0, then scan code 0x48.
  EXPECT_EQ(kb.read_key(), 0);
  EXPECT_EQ(kb.read_key(), 0x48);
  // With the script used up and the queue empty, a read can never be answered and halts the
  // machine.
  EXPECT_THROW(kb.read_key(), pc::MachineHalt);
  kb.set_feed(nullptr);
}

TEST(ScriptFeed, AWaitingReadJumpsToTheNextKey) {
  pc::VirtualClock clock;
  pc::Keyboard kb;
  frontend::ScriptFeed feed(parse("1234 z\n").keys, clock, kb);
  kb.set_feed(&feed);
  EXPECT_EQ(kb.read_key(), 'z');
  // 1234 ms becomes 1234000 us.
  EXPECT_EQ(clock.now_us(), 1'234'000);
  kb.set_feed(nullptr);
}

}  // namespace
