// The terminal's answers to the question whether it has key events (the
// kitty keyboard protocol): the flags before the device attributes mean yes,
// the device attributes alone mean no.
#include <gtest/gtest.h>

#include <string>

#include "frontend/keys/keyboard_protocol.h"

namespace {

using Answer = frontend::KeyboardProtocolProbe::Answer;

struct ProbeCase {
  const char* name;
  std::string bytes;
  Answer expected;
};

// Each case is one stream of terminal bytes. A reply ending in "u" after "\x1b[?" carries the
// keyboard flags. One ending in "c" after "\x1b[?" is the device attributes. Typed keys and other
// sequences before them change nothing. Until the attributes come, the answer stays Waiting, and
// neither the ">" secondary attributes nor a key event with no "?" counts as a reply.
const ProbeCase kCases[] = {
    {"FlagsThenAttributes", "\x1b[?0u\x1b[?62;22c", Answer::Supported},
    {"FlagsAlreadySet", "\x1b[?27u\x1b[?64;1;9c", Answer::Supported},
    {"AttributesAlone", "\x1b[?62;22c", Answer::Unsupported},
    {"VeryOldTerminalAttributes", "\x1b[?1;2c", Answer::Unsupported},
    {"KeysTypedBetween", "ab\x1b[A\x1b[?1u xy\x1b[?62c", Answer::Supported},
    {"FlagsAloneStillWaiting", "\x1b[?0u", Answer::Waiting},
    {"SecondaryAttributesAreNotTheAnswer", "\x1b[>1;10;0c", Answer::Waiting},
    {"KeysAlone", "q\x1b[1;5A\x1b[97u", Answer::Waiting},
    {"AnswerAfterALongGarbledSequence", "\x1b[" + std::string(100, '1') + "\x1b[?62c", Answer::Unsupported},
};

class ProbeAnswers : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeAnswers, TellWhetherTheTerminalHasKeyEvents) {
  frontend::KeyboardProtocolProbe probe;
  // Bytes go in one at a time, so each case also checks that a reply split anywhere is still read
  // whole.
  for (char c : GetParam().bytes) probe.feed(static_cast<uint8_t>(c));
  EXPECT_EQ(probe.answer(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ProbeAnswers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

// The first answer stands: flags arriving after the attributes have already said Unsupported do
// not turn it into Supported.
TEST(KeyboardProtocolProbe, KeepsItsAnswer) {
  frontend::KeyboardProtocolProbe probe;
  for (char c : std::string("\x1b[?62c\x1b[?0u\x1b[?62c")) probe.feed(static_cast<uint8_t>(c));
  EXPECT_EQ(probe.answer(), Answer::Unsupported);
}

}  // namespace
