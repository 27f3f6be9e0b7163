// The moments a frontend without pictures tells in lines, each once: the
// countdown's steps, GO, and the winner; and the winner and picture a race
// leaves.
#include <gtest/gtest.h>

#include <string>

#include "frontend/session/party_moments.h"
#include "pc/bus.h"
#include "pc/vga.h"

namespace {

using frontend::PartyStage;
using frontend::PartyView;

// Gives every view the two players Ana and Bo, so winner index 1 names "Bo" and index 2 is out of
// range.
PartyView at(PartyStage stage, int countdown = 0, std::optional<int> winner = std::nullopt) {
  PartyView view;
  view.stage = stage;
  view.countdown = countdown;
  view.winner = winner;
  view.players.resize(2);
  view.players[0].name = "Ana";
  view.players[1].name = "Bo";
  return view;
}

// The replay's stage at race time `ms`.
PartyView replaying(int64_t ms) {
  PartyView view = at(PartyStage::Replay);
  view.replay_clock_ms = ms;
  return view;
}

// moment_line compares the previous view with the current one; `line` is the exact text expected,
// or empty when nothing is new.
struct MomentCase {
  const char* name;
  PartyView before;
  PartyView now;
  const char* line;
};

class MomentLine : public ::testing::TestWithParam<MomentCase> {};

TEST_P(MomentLine, TellsEachMomentOnce) {
  EXPECT_EQ(frontend::moment_line(GetParam().before, GetParam().now), GetParam().line);
}

// A new countdown step prints its number, and step 0 prints GO!. A repeated view, a race after GO,
// a winner seen again, a missing winner or a winner index of 2 with two players prints nothing.
// Entering a replay prints its start, e.g. 5902 ms as "5.902 s". Leaving one prints the end time
// taken from the earlier view.
INSTANTIATE_TEST_SUITE_P(
    Moments, MomentLine,
    ::testing::Values(MomentCase{"CountdownBegins", at(PartyStage::Setup), at(PartyStage::Countdown, 3), "3\n"},
                      MomentCase{"CountdownGoesOn", at(PartyStage::Countdown, 3), at(PartyStage::Countdown, 2), "2\n"},
                      MomentCase{"Go", at(PartyStage::Countdown, 1), at(PartyStage::Countdown, 0), "GO!\n"},
                      MomentCase{"SameStepAgain", at(PartyStage::Countdown, 2), at(PartyStage::Countdown, 2), ""},
                      MomentCase{"RaceAfterGo", at(PartyStage::Countdown, 0), at(PartyStage::Race, 0), ""},
                      MomentCase{"Winner", at(PartyStage::Race), at(PartyStage::Winner, 0, 1), "Winner: Bo\n"},
                      MomentCase{"WinnerOnce", at(PartyStage::Winner, 0, 1), at(PartyStage::Winner, 0, 1), ""},
                      MomentCase{"NoWinner", at(PartyStage::Race), at(PartyStage::Winner), ""},
                      MomentCase{"WinnerOutOfRange", at(PartyStage::Race), at(PartyStage::Winner, 0, 2), ""},
                      MomentCase{"Results", at(PartyStage::Winner, 0, 0), at(PartyStage::Results, 0, 0), ""},
                      MomentCase{"ReplayBegins", at(PartyStage::Results), replaying(5902), "Replay from 5.902 s\n"},
                      MomentCase{"ReplayGoesOn", replaying(5902), replaying(5922), ""},
                      MomentCase{"ReplayEnds", replaying(8902), at(PartyStage::Results), "Replay ended at 8.902 s\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no player placed there is no winner; once places are set, the winner is the index of the
// player with place 1 (2 here), not the first placed one.
TEST(PartyMoments, TheWinnerIsWhomTheGamePlacedFirst) {
  frontend::RaceView race;
  race.players.resize(3);
  EXPECT_EQ(frontend::winner_of(race), std::nullopt);
  race.players[0].place = 2;
  race.players[2].place = 1;
  EXPECT_EQ(frontend::winner_of(race), 2);
}

// still_frame takes only the first kShownSize bytes of the window, so the 5 written just past it
// must not appear, and the frame's palette must equal the DAC's.
TEST(PartyMoments, TheStillFrameIsTheShownWindowAndTheDac) {
  pc::PortBus bus;
  pc::Vga vga(bus);
  vga.set_mode(pc::Vga::kGraphicsMode);
  vga.window()[0] = 7;
  vga.window()[pc::Vga::kShownSize - 1] = 9;
  vga.window()[pc::Vga::kShownSize] = 5;  // beyond the screen
  const auto frame = frontend::still_frame(vga);
  // ASSERT stops the test on a wrong size before front() and back() are read.
  ASSERT_EQ(frame->pixels.size(), pc::Vga::kShownSize);
  EXPECT_EQ(frame->pixels.front(), 7);
  EXPECT_EQ(frame->pixels.back(), 9);
  EXPECT_EQ(frame->dac, vga.dac());
}

}  // namespace
