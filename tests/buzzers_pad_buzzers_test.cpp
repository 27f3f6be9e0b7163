// Gamepads as buzzers: codes from the shared pool, a returning pad keeps its
// code, and which buttons press the buzzer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/buzzers/code_pool.h"
#include "frontend/buzzers/pad_buzzers.h"

namespace frontend {
namespace {

// Two pad identities: pads sharing kGuid stand for identical twins, and kOtherGuid stands for a
// pad of a different model.
constexpr char kGuid[] = "030000005e0400008e02000014010000";
constexpr char kOtherGuid[] = "050000004c050000cc09000000810000";

struct ButtonCase {
  const char* name;
  PadButton button;
  bool buzzes;
};

class PadButtons : public testing::TestWithParam<ButtonCase> {};

// A fresh pool of 48 and pad instance 7 give the first code, 0xB0. button_down returns that code
// only for a button that buzzes, and the free function buzzes() has to agree with it.
TEST_P(PadButtons, PressTheBuzzerOrNot) {
  buzzers::CodePool pool(48);
  PadBuzzers pads(pool);
  ASSERT_EQ(pads.plugged(7, kGuid, ""), 0xB0);
  const auto code = pads.button_down(7, GetParam().button);
  if (GetParam().buzzes) {
    EXPECT_EQ(code, 0xB0);
  } else {
    EXPECT_FALSE(code.has_value());
  }
  EXPECT_EQ(buzzes(GetParam().button), GetParam().buzzes);
}

// Face buttons and shoulders buzz. Start, Back, Guide, the stick click, the d-pad and the touchpad
// do not.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PadButtons,
    testing::Values(ButtonCase{"A", PadButton::A, true}, ButtonCase{"B", PadButton::B, true},
                    ButtonCase{"X", PadButton::X, true}, ButtonCase{"Y", PadButton::Y, true},
                    ButtonCase{"LeftShoulder", PadButton::LeftShoulder, true},
                    ButtonCase{"RightShoulder", PadButton::RightShoulder, true},
                    ButtonCase{"Start", PadButton::Start, false}, ButtonCase{"Back", PadButton::Back, false},
                    ButtonCase{"Guide", PadButton::Guide, false}, ButtonCase{"LeftStick", PadButton::LeftStick, false},
                    ButtonCase{"DpadUp", PadButton::DpadUp, false}, ButtonCase{"Touchpad", PadButton::Touchpad, false}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// A pad's life as a list of steps, each with the code it should give.
struct Step {
  // Steps are brace-initialised with defaults, so an Unplug row only names its kind and its
  // instance.
  enum Kind { Plug, Unplug, Down, Up } kind;
  int instance;
  const char* guid = kGuid;         // Plug
  PadButton button = PadButton::A;  // Down, Up
  // Kept as int so that -1 can mean no code, a value no uint8_t code can take.
  int code = -1;                    // Plug, Down: the code expected; -1 none
};

struct LifeCase {
  const char* name;
  int pool_size;
  std::vector<Step> steps;
};

class PadLives : public testing::TestWithParam<LifeCase> {};

// Replays the steps in order against one pool. Unplug and Up return nothing, so they continue past
// the check. SCOPED_TRACE numbers the steps from 1 so a failure names its step.
TEST_P(PadLives, GiveTheExpectedCodes) {
  buzzers::CodePool pool(GetParam().pool_size);
  PadBuzzers pads(pool);
  int n = 0;
  for (const Step& s : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    std::optional<uint8_t> got;
    switch (s.kind) {
      case Step::Plug:
        got = pads.plugged(s.instance, s.guid, "");
        break;
      case Step::Unplug:
        pads.unplugged(s.instance);
        continue;
      case Step::Down:
        got = pads.button_down(s.instance, s.button);
        break;
      case Step::Up:
        pads.button_up(s.instance, s.button);
        continue;
    }
    if (s.code < 0) {
      EXPECT_FALSE(got.has_value());
    } else {
      // The expected value is wrapped in an optional, so a nullopt from the pads fails the check
      // instead of comparing as zero.
      EXPECT_EQ(got, std::optional<uint8_t>(static_cast<uint8_t>(s.code)));
    }
  }
}

// In the twin case the pads have no serial, so the three kGuid pads differ only by instance. Once
// instance 1 is unplugged, the newcomer with the other GUID gets the fresh code 0xB3 rather than
// 0xB1, and the next kGuid pad, under a new instance, gets 0xB1 back. In the rolling case a press
// counts only when no other buzzing button is held: B while A is down, and A again while B is
// down, both give nothing. Start never blocks, because it does not buzz.
INSTANTIATE_TEST_SUITE_P(
    Lives, PadLives,
    testing::Values(LifeCase{"EachPadItsOwnCodeInOrder",
                             48,
                             {{Step::Plug, 0, kGuid, PadButton::A, 0xB0},
                              {Step::Plug, 1, kGuid, PadButton::A, 0xB1},
                              {Step::Plug, 2, kOtherGuid, PadButton::A, 0xB2},
                              {Step::Down, 1, kGuid, PadButton::X, 0xB1},
                              {Step::Down, 2, kGuid, PadButton::Y, 0xB2}}},
                    LifeCase{"ATwinUnpluggedAndBackKeepsItsCode",
                             48,
                             {{Step::Plug, 0, kGuid, PadButton::A, 0xB0},
                              {Step::Plug, 1, kGuid, PadButton::A, 0xB1},
                              {Step::Plug, 2, kGuid, PadButton::A, 0xB2},
                              {Step::Unplug, 1},
                              {Step::Plug, 3, kOtherGuid, PadButton::A, 0xB3},  // a newcomer leaves the code alone
                              {Step::Plug, 4, kGuid, PadButton::A, 0xB1},       // the twin back, under a new instance
                              {Step::Down, 4, kGuid, PadButton::A, 0xB1}}},
                    LifeCase{"AnUnpluggedPadPressesNothing",
                             48,
                             {{Step::Plug, 0, kGuid, PadButton::A, 0xB0},
                              {Step::Unplug, 0},
                              {Step::Down, 0, kGuid, PadButton::A, -1}}},
                    LifeCase{"AHeldButtonIsOnePressAndRollingIsNoFaster",
                             48,
                             {{Step::Plug, 0, kGuid, PadButton::A, 0xB0},
                              {Step::Down, 0, kGuid, PadButton::A, 0xB0},
                              {Step::Down, 0, kGuid, PadButton::B, -1},  // A still held
                              {Step::Up, 0, kGuid, PadButton::A},
                              {Step::Down, 0, kGuid, PadButton::A, -1},  // B still held
                              {Step::Up, 0, kGuid, PadButton::A},
                              {Step::Up, 0, kGuid, PadButton::B},
                              {Step::Down, 0, kGuid, PadButton::B, 0xB0}}},
                    LifeCase{"StartHeldDoesNotHoldTheBuzzer",
                             48,
                             {{Step::Plug, 0, kGuid, PadButton::A, 0xB0},
                              {Step::Down, 0, kGuid, PadButton::Start, -1},
                              {Step::Down, 0, kGuid, PadButton::A, 0xB0}}},
                    LifeCase{"APadBeyondTheCodesDoesNothing",
                             2,
                             {{Step::Plug, 0, kGuid, PadButton::A, 0xB0},
                              {Step::Plug, 1, kGuid, PadButton::A, 0xB1},
                              {Step::Plug, 2, kGuid, PadButton::A, -1},
                              {Step::Down, 2, kGuid, PadButton::A, -1}}}),
    [](const testing::TestParamInfo<LifeCase>& info) { return std::string(info.param.name); });

// Pads claim from the same pool as phones, so the pad's 0xB1 falls between the phones' codes.
// Unplugging releases it, leaving two present. The same GUID under a new instance then gets 0xB1
// back.
TEST(PadBuzzers, PadsAndPhonesShareThePool) {
  buzzers::CodePool pool(48);
  PadBuzzers pads(pool);
  ASSERT_EQ(pool.claim("phone:token-a"), 0xB0);
  EXPECT_EQ(pads.plugged(0, kGuid, ""), 0xB1);
  ASSERT_EQ(pool.claim("phone:token-b"), 0xB2);
  pads.unplugged(0);
  EXPECT_EQ(pool.present(), 2);
  EXPECT_EQ(pads.plugged(1, kGuid, ""), 0xB1);
}

// With serials, each twin gets its own code back, even when they return in the opposite order to
// the one they left in.
TEST(PadBuzzers, ASerialTellsTwinsApartWhicheverComesBackFirst) {
  buzzers::CodePool pool(48);
  PadBuzzers pads(pool);
  ASSERT_EQ(pads.plugged(0, kGuid, "aa:01"), 0xB0);
  ASSERT_EQ(pads.plugged(1, kGuid, "aa:02"), 0xB1);
  pads.unplugged(0);
  pads.unplugged(1);
  EXPECT_EQ(pads.plugged(2, kGuid, "aa:02"), 0xB1);
  EXPECT_EQ(pads.plugged(3, kGuid, "aa:01"), 0xB0);
}

}  // namespace
}  // namespace frontend
