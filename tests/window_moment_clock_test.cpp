// The window's moments: the winner's banner for three seconds of the
// window's own time from when it is first seen, keys held meanwhile, then
// the results' panel; the stages that have pictures of their own.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/window/moment_clock.h"

namespace frontend {
namespace {

PartyView won_race(int race_number, PartyStage stage) {
  PartyView view;
  view.party = true;
  view.stage = stage;
  view.race_number = race_number;
  for (const char* name : {"Ana", "Bo"}) {
    PartyPlayer p;
    p.number = static_cast<int>(view.players.size()) + 1;
    p.name = name;
    view.players.push_back(p);
  }
  view.winner = 1;
  view.picture = std::make_shared<StillFrame>();
  view.photo_finish = {"Photo finish, race 1, 30 hits:"};
  view.prompt = "Enter: race again    L: lobby    Esc: quit";
  return view;
}

struct Step {
  int64_t at_us;
  PartyStage stage;
  bool text_mode;
  Moment expected;
  bool holds_keys;
};

struct ClockCase {
  const char* name;
  std::vector<Step> steps;
};

// clang-format off
const ClockCase kCases[] = {
    {"BannerThenResults", {
        {0, PartyStage::Winner, false, Moment::Winner, true},
        {1'000'000, PartyStage::Results, true, Moment::Winner, true},
        {2'999'999, PartyStage::Results, true, Moment::Winner, true},
        {3'000'000, PartyStage::Results, true, Moment::Results, false},
        {9'000'000, PartyStage::Results, true, Moment::Results, false}}},
    // The window first sees the race at its results: the banner all the same,
    // timed from then.
    {"LateWindowStillShowsTheBanner", {
        {5'000'000, PartyStage::Results, true, Moment::Winner, true},
        {7'999'000, PartyStage::Results, true, Moment::Winner, true},
        {8'000'000, PartyStage::Results, true, Moment::Results, false}}},
    // A Winner stage that lasts past the banner: the game's screen.
    {"LongWinnerStageInGraphics", {
        {0, PartyStage::Winner, false, Moment::Winner, true},
        {3'500'000, PartyStage::Winner, false, Moment::Game, false}}},
    // The session moves on to the replay: the banner gives way at once.
    {"ReplayEndsTheBanner", {
        {0, PartyStage::Winner, false, Moment::Winner, true},
        {1'000'000, PartyStage::Replay, false, Moment::Replay, false},
        {2'000'000, PartyStage::Results, true, Moment::Results, false}}},
    // GO! stays over the race's first moments, then the race alone.
    {"CountdownAndRace", {
        {0, PartyStage::Countdown, false, Moment::Countdown, false},
        {1'000'000, PartyStage::Race, false, Moment::Countdown, false},
        {1'799'999, PartyStage::Race, false, Moment::Countdown, false},
        {1'800'000, PartyStage::Race, false, Moment::Game, false}}},
    // A race not counted in (a plain sitting's): no GO!.
    {"RaceWithoutCountdown", {
        {0, PartyStage::Setup, false, Moment::Game, false},
        {1'000'000, PartyStage::Race, false, Moment::Game, false}}},
    {"Podium", {
        {0, PartyStage::Podium, true, Moment::Podium, false}}},
    // Results in graphics mode (not yet the game's table): the game's screen.
    {"NoPanelOverGraphics", {
        {0, PartyStage::Off, false, Moment::Game, false},
        {1, PartyStage::Off, true, Moment::Results, false}}},
};
// clang-format on

class MomentClockTest : public testing::TestWithParam<ClockCase> {};

TEST_P(MomentClockTest, ShowsEachMomentInTurn) {
  MomentClock clock;
  for (const Step& step : GetParam().steps) {
    PartyView view = won_race(1, step.stage);
    if (step.stage == PartyStage::Off) view.picture.reset();
    EXPECT_EQ(clock.update(view, step.text_mode, step.at_us), step.expected) << "at " << step.at_us;
    EXPECT_EQ(clock.holds_keys(), step.holds_keys) << "at " << step.at_us;
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, MomentClockTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MomentClock, EachRaceHasItsBannerOnce) {
  MomentClock clock;
  EXPECT_EQ(clock.update(won_race(1, PartyStage::Winner), false, 0), Moment::Winner);
  EXPECT_EQ(clock.banner_ends_us(), kWinnerShownUs);
  EXPECT_EQ(clock.update(won_race(1, PartyStage::Results), true, kWinnerShownUs), Moment::Results);
  EXPECT_EQ(clock.banner_ends_us(), std::nullopt);
  // Back at the same race's results (after its replay): no banner again.
  EXPECT_EQ(clock.update(won_race(1, PartyStage::Results), true, 10'000'000), Moment::Results);
  // The next race's.
  EXPECT_EQ(clock.update(won_race(2, PartyStage::Winner), false, 20'000'000), Moment::Winner);
  EXPECT_EQ(clock.banner_race(), 2);
}

TEST(MomentClock, KeepsTheWinnerAndPictureItFirstSaw) {
  MomentClock clock;
  const PartyView won = won_race(1, PartyStage::Winner);
  clock.update(won, false, 0);
  PartyView later = won_race(1, PartyStage::Results);
  later.picture.reset();
  later.winner.reset();
  EXPECT_EQ(clock.update(later, true, 1'000'000), Moment::Winner);
  EXPECT_EQ(clock.banner_picture(), won.picture);
  EXPECT_EQ(clock.banner_winner().name, "Bo");
}

TEST(MomentClock, NoBannerWithoutAPictureOrAWinner) {
  MomentClock clock;
  PartyView view = won_race(1, PartyStage::Winner);
  view.picture.reset();
  EXPECT_EQ(clock.update(view, false, 0), Moment::Game);
  view = won_race(1, PartyStage::Results);
  view.winner = 5;  // past the players
  EXPECT_EQ(clock.update(view, true, 0), Moment::Results);
  EXPECT_FALSE(clock.holds_keys());
}

}  // namespace
}  // namespace frontend
