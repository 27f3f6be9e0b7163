// Key presses typed at a terminal, as BIOS codes: the bytes of the usual
// terminals, and the kitty keyboard protocol's key events. Expected codes
// are the PC BIOS's (ASCII, Ctrl and Alt combinations, the extended keys'
// scan codes), not taken from the decoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/keys/terminal_keys.h"

namespace {

using frontend::TerminalKey;
using Keys = std::vector<TerminalKey>;

std::vector<TerminalKey> decode(const std::string& bytes, bool flush = true) {
  frontend::TerminalKeyDecoder d;
  std::vector<TerminalKey> keys;
  for (char c : bytes) d.feed(static_cast<uint8_t>(c), keys);
  if (flush) d.flush(keys);
  return keys;
}

TerminalKey ascii(uint8_t code) { return {pc::KeyCode::character(code)}; }
TerminalKey ext(uint8_t scan) { return {pc::KeyCode::extended(scan)}; }
TerminalKey released(TerminalKey key) { return {key.key, true}; }

struct BytesCase {
  const char* name;
  std::string bytes;
  Keys expected;
};

// clang-format off
const BytesCase kCases[] = {
    // Plain bytes.
    {"Letter", "a", {ascii('a')}},
    {"CarriageReturn", "\r", {ascii(13)}},
    {"LineFeed", "\n", {ascii(13)}},
    {"CrLfIsOneEnter", "\r\n", {ascii(13)}},
    {"TwoCarriageReturns", "\r\r", {ascii(13), ascii(13)}},
    {"DelIsBackspace", "\x7f", {ascii(8)}},
    {"BackspaceByte", "\b", {ascii(8)}},
    {"Tab", "\t", {ascii(9)}},
    {"LoneEscAfterThePause", "\x1b", {ascii(27)}},
    // ESC and a byte in one read: sent together by the terminal, no Esc key.
    {"AltLetter", "\x1bx", {ext(0x2D)}},
    {"AltA", "\x1b" "a", {ext(0x1E)}},
    {"AltShiftA", "\x1b" "A", {ext(0x1E)}},
    {"AltDigit", "\x1b" "1", {ext(0x78)}},
    {"EscEscIsTwoEscs", "\x1b\x1b", {ascii(27), ascii(27)}},
    {"ColourReplyEndedByBel", "\x1b]11;rgb:ffff/ffff/ffff\x07", {}},
    {"ColourReplyEndedBySt", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
    {"DcsReply", "\x1bP1+r544e=787465726d\x1b\\", {}},
    {"ApcReply", "\x1b_Gi=1;OK\x1b\\", {}},
    {"KeysAroundAReply", "a\x1b]11;rgb:1/2/3\x07s", {ascii('a'), ascii('s')}},
    {"ReplyCutShortIsNoKey", "\x1b]11;rgb:12", {}},
    {"OverlongReplyStillEnds", "\x1b]" + std::string(5000, 'x') + "\x07q", {ascii('q')}},
    {"EAcuteToCodePage437", "\xc3\xa9", {ascii(0x82)}},
    {"EuroSignNotInCodePage437", "\xe2\x82\xac", {}},
    {"BrokenCharacterDropped", "\xc3" "a", {ascii('a')}},
    // NUL (Ctrl+@, Ctrl+Space): the BIOS's Ctrl+2; a lone 0 would swallow
    // the next key as its second half.
    {"NulIsCtrl2", std::string("\0a", 2), {ext(0x03), ascii('a')}},
    // The cursor and function keys of the usual terminals.
    {"Up", "\x1b[A", {ext(0x48)}},
    {"Down", "\x1b[B", {ext(0x50)}},
    {"Right", "\x1b[C", {ext(0x4D)}},
    {"Left", "\x1b[D", {ext(0x4B)}},
    {"Home", "\x1b[H", {ext(0x47)}},
    {"EndSs3", "\x1bOF", {ext(0x4F)}},
    {"Insert", "\x1b[2~", {ext(0x52)}},
    {"Delete", "\x1b[3~", {ext(0x53)}},
    {"PageUp", "\x1b[5~", {ext(0x49)}},
    {"PageDown", "\x1b[6~", {ext(0x51)}},
    {"F1Ss3", "\x1bOP", {ext(0x3B)}},
    {"F4Ss3", "\x1bOS", {ext(0x3E)}},
    {"F5", "\x1b[15~", {ext(0x3F)}},
    {"F10", "\x1b[21~", {ext(0x44)}},
    {"F11", "\x1b[23~", {ext(0x85)}},
    {"F12", "\x1b[24~", {ext(0x86)}},
    {"ShiftTabOldForm", "\x1b[Z", {ext(0x0F)}},
    {"UnknownTildeKeyDropped", "\x1b[99~", {}},
    {"HugeNumberIsNotDelete", "\x1b[4294967299~", {}},
    // Modifiers, which both the usual terminals and the kitty protocol send.
    {"CtrlUp", "\x1b[1;5A", {ext(0x8D)}},
    {"CtrlHome", "\x1b[1;5H", {ext(0x77)}},
    {"ShiftUpIsUp", "\x1b[1;2A", {ext(0x48)}},
    {"ShiftF1", "\x1b[1;2P", {ext(0x54)}},
    {"CtrlF1", "\x1b[1;5P", {ext(0x5E)}},
    {"AltF1", "\x1b[1;3P", {ext(0x68)}},
    {"ShiftF12", "\x1b[24;2~", {ext(0x88)}},
    {"CtrlF11", "\x1b[23;5~", {ext(0x89)}},
    {"AltF12", "\x1b[24;3~", {ext(0x8C)}},
    {"CtrlDelete", "\x1b[3;5~", {ext(0x93)}},
    {"CtrlPageDown", "\x1b[6;5~", {ext(0x76)}},
    // Kitty protocol: presses, with the layout's text.
    {"KittyLetter", "\x1b[97;;97u", {ascii('a')}},
    {"KittyLetterPressEventGiven", "\x1b[97;1:1;97u", {ascii('a')}},
    {"KittyShiftLetter", "\x1b[97;2;65u", {ascii('A')}},
    {"KittyCapsLockLeavesTheLetter", "\x1b[97;65;65u", {ascii('a')}},
    {"KittyCapsLockShiftLetter", "\x1b[97;66;97u", {ascii('A')}},
    {"KittyLayoutTextWins", "\x1b[50;;233u", {ascii(0x82)}},
    {"KittyLetterWithoutText", "\x1b[122u", {ascii('z')}},
    {"KittyShiftLetterWithoutText", "\x1b[122;2u", {ascii('Z')}},
    {"KittyTextOfNoKnownKey", "\x1b[0;;97:98u", {ascii('a'), ascii('b')}},
    {"KittyDigit", "\x1b[49;;49u", {ascii('1')}},
    {"KittySpace", "\x1b[32;;32u", {ascii(' ')}},
    {"KittyEnter", "\x1b[13u", {ascii(13)}},
    {"KittyCtrlEnter", "\x1b[13;5u", {ascii(10)}},
    {"KittyEsc", "\x1b[27u", {ascii(27)}},
    {"KittyBackspace", "\x1b[127u", {ascii(8)}},
    {"KittyCtrlBackspace", "\x1b[127;5u", {ascii(127)}},
    {"KittyTab", "\x1b[9u", {ascii(9)}},
    {"KittyShiftTab", "\x1b[9;2u", {ext(0x0F)}},
    {"KittyCtrlA", "\x1b[97;5u", {ascii(1)}},
    {"KittyCtrlZ", "\x1b[122;5u", {ascii(26)}},
    {"KittyCtrlC", "\x1b[99;5u", {ascii(3)}},
    {"KittyAltQ", "\x1b[113;3u", {ext(0x10)}},
    {"KittyAltM", "\x1b[109;3u", {ext(0x32)}},
    {"KittyAlt1", "\x1b[49;3u", {ext(0x78)}},
    {"KittyAlt0", "\x1b[48;3u", {ext(0x81)}},
    {"KittyUpPressEvent", "\x1b[1;1:1A", {ext(0x48)}},
    {"KittyF3", "\x1b[13~", {ext(0x3D)}},
    {"KittyF1Letter", "\x1b[P", {ext(0x3B)}},
    {"KittyKeypad7NumLock", "\x1b[57406;129;55u", {ascii('7')}},
    {"KittyKeypad7", "\x1b[57406u", {ext(0x47)}},
    {"KittyKeypadHome", "\x1b[57423u", {ext(0x47)}},
    {"KittyKeypadPointNumLock", "\x1b[57409;129;46u", {ascii('.')}},
    {"KittyKeypadEnter", "\x1b[57414u", {ascii(13)}},
    {"KittyKeypadPlus", "\x1b[57413;;43u", {ascii('+')}},
    // Kitty protocol: what is no press.
    {"KittyLetterRepeatDropped", "\x1b[97;1:2;97u", {}},
    {"KittyLetterReleaseDropped", "\x1b[97;1:3u", {}},
    {"KittyUpRepeatDropped", "\x1b[1;1:2A", {}},
    {"KittyUpReleaseDropped", "\x1b[1;1:3A", {}},
    {"KittyF5RepeatDropped", "\x1b[15;1:2~", {}},
    {"KittyEnterReleaseDropped", "\x1b[13;1:3u", {}},
    {"KittyShiftAlone", "\x1b[57441;2u", {}},
    {"KittyCapsLockKey", "\x1b[57358;65u", {}},
    {"KittyF13NotOnAPcKeyboard", "\x1b[57376u", {}},
    {"KittyFlagsReply", "\x1b[?27u", {}},
    {"DeviceAttributesReply", "\x1b[?62;22c", {}},
    {"KittyHugeKeyNumber", "\x1b[99999999999u", {}},
    // A run of events: each press once, whatever comes between.
    {"KittyMashing", "\x1b[97;;97u\x1b[97;1:3u\x1b[97;;97u\x1b[97;1:2;97u\x1b[97;1:3u",
     {ascii('a'), ascii('a')}},
};
// clang-format on

class TerminalBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(TerminalBytes, GiveTheBiosCodes) { EXPECT_EQ(decode(GetParam().bytes), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, TerminalBytes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.name); });

TEST(TerminalKeys, HoldsAnEscUntilItKnowsWhatFollows) {
  frontend::TerminalKeyDecoder d;
  std::vector<TerminalKey> keys;
  d.feed(0x1b, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(d.pending());
  d.feed('[', keys);
  d.feed('A', keys);
  EXPECT_FALSE(d.pending());
  EXPECT_EQ(keys, (std::vector<TerminalKey>{ext(0x48)}));
}

// An Esc typed, then a key: two reads, two keys. A sequence split across
// reads is still one key.
TEST(TerminalKeys, AnEscThatEndsItsReadIsTheEscKey) {
  const std::pair<std::vector<std::string>, Keys> cases[] = {
      {{"\x1b", "x"}, {ascii(27), ascii('x')}},
      {{"\x1b", "]"}, {ascii(27), ascii(']')}},
      {{"\x1b", "[A"}, {ext(0x48)}},
      {{"a\x1b",
        "\x1b"
        "b"},
       {ascii('a'), ascii(27), ext(0x30)}},
  };
  for (const auto& [reads, expected] : cases) {
    frontend::TerminalKeyDecoder d;
    Keys keys;
    for (const std::string& read : reads) {
      d.feed_read(reinterpret_cast<const uint8_t*>(read.data()), read.size(), keys);
    }
    d.flush(keys);
    EXPECT_EQ(keys, expected) << ::testing::PrintToString(reads);
  }
}

// With releases asked for (the keyboard check): each release as its key's
// codes, marked; repeats still dropped.
TEST(TerminalKeys, ReportsReleasesWhenAskedFor) {
  const std::pair<const char*, Keys> cases[] = {
      {"\x1b[97;;97u\x1b[97;1:2;97u\x1b[97;1:3u", {ascii('a'), released(ascii('a'))}},
      {"\x1b[1;1:3A", {released(ext(0x48))}},
      {"\x1b[13;1:3u", {released(ascii(13))}},
      {"\x1b[15;1:3~", {released(ext(0x3F))}},
  };
  for (const auto& [bytes, expected] : cases) {
    SCOPED_TRACE(bytes);
    frontend::TerminalKeyDecoder d;
    d.report_releases(true);
    Keys keys;
    for (char c : std::string(bytes)) d.feed(static_cast<uint8_t>(c), keys);
    EXPECT_EQ(keys, expected);
  }
}

}  // namespace
