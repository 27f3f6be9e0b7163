// The race's view: the game's players as the frontends see them, taken on
// the game's thread from the game's own globals, and published only when
// it changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/buzzers/player_seats.h"
#include "frontend/picture/race_legend.h"
#include "frontend/session/race_watch.h"
#include "game/race/race.h"
#include "support/bound_machine.h"
#include "support/game_fixture.h"
#include "support/recorded_race.h"

namespace {

using frontend::PlayerView;
using frontend::RacePhase;
using frontend::RaceView;

// One player record as the game keeps it.
struct GamePlayer {
  int8_t touche;
  int16_t curpos;
  int8_t fini;
};

struct ViewCase {
  const char* name;
  int16_t distance;
  int16_t count;  // nbjoueurglob
  std::vector<GamePlayer> players;
  int16_t ty;
  int16_t overlap;
  std::vector<PlayerView> expected;
};

std::ostream& operator<<(std::ostream& out, const ViewCase& c) { return out << c.name; }

constexpr auto kUnknown = std::nullopt;
// 0x85 (F11's scan code, and the character "à" in code page 437) as the
// game's signed byte.
constexpr int8_t kCode85 = -0x7B;

const ViewCase kViews[] = {
    {"NobodyYet", 30, 0, {}, 0, 0, {}},
    {"RunnersMidRace",
     30,
     3,
     {{'a', 5, 0}, {'s', 7, 0}, {kCode85, 0, 0}},
     40,
     0,
     {{'a', false, 5, 0}, {'s', kUnknown, 7, 0}, {0x85, true, 0, 0}}},
    // The game raises a finisher's count to the distance plus one.
    {"FinishersCountTheDistance",
     10,
     3,
     {{'a', 11, 2}, {'s', 11, 1}, {'d', 9, 0}},
     40,
     0,
     {{'a', false, 10, 2}, {'s', kUnknown, 10, 1}, {'d', kUnknown, 9, 0}}},
    {"EscLeavesRunnersUnplaced", 3, 2, {{'a', 4, 1}, {'s', 1, 0}}, 40, 0, {{'a', false, 3, 1}, {'s', kUnknown, 1, 0}}},
    {"TwentyPlayersInOverlappingLanes", 30, 20, std::vector<GamePlayer>(20, {'a', 0, 0}), 46, 38,
     std::vector<PlayerView>(20, {'a', false, 0, 0})},
    {"ACountAboveTwentyShowsNobody", 30, 21, std::vector<GamePlayer>(20, {'a', 0, 0}), 46, 38, {}},
    {"ANegativeCountShowsNobody", 30, -1, {}, 40, 0, {}},
};

class RaceViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(RaceViewTest, ReadsTheGamesPlayers) {
  const ViewCase& c = GetParam();
  testing_support::BoundMachine pc;  // the game's globals at their start values
  // The game has taken a (as a character) and F11 (0, 85h): the keyboard
  // knows how those codes were typed.
  pc.machine.keyboard.push(pc::KeyCode::character('a'));
  pc.machine.keyboard.push(pc::KeyCode::extended(0x85));
  for (int i = 0; i < 3; ++i) pc.machine.keyboard.read_key();
  race::DISTANCE = c.distance;
  race::nbjoueurglob = c.count;
  race::ty = c.ty;
  race::CHEVAUCHEMENT_Y = c.overlap;
  for (std::size_t i = 0; i < c.players.size(); ++i) {
    race::jdeb[i].touche = c.players[i].touche;
    race::jdeb[i].curpos = c.players[i].curpos;
    race::jdeb[i].fini = c.players[i].fini;
  }

  RaceView view;
  view.players.push_back({});  // what was there before goes
  frontend::read_race_view(RacePhase::Race, pc.machine.keyboard, view);
  EXPECT_EQ(view.phase, RacePhase::Race);
  EXPECT_EQ(view.distance, c.distance);
  EXPECT_EQ(view.runner_height, c.ty);
  EXPECT_EQ(view.lane_overlap, c.overlap);
  EXPECT_EQ(view.players, c.expected);
}

INSTANTIATE_TEST_SUITE_P(GameStates, RaceViewTest, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

// A whole scripted run, watched: the views it publishes, in order.
struct WatchedRun {
  std::vector<RaceView> views;
  std::shared_ptr<const RaceView> last;
};

WatchedRun watch_run(const std::string& script, std::vector<std::string> args) {
  testing_support::TempDir dir;
  testing_support::write_game_data(dir);
  WatchedRun result;
  std::optional<frontend::RaceWatch> watch;
  testing_support::GameRun run(dir, script, std::move(args), [&](pc::Machine& machine) {
    watch.emplace(machine);
    watch->on_view([&](const RaceView& view) { result.views.push_back(view); });
  });
  watch->run_ended();
  result.last = watch->view();
  watch.reset();  // before the run's machine, whose keyboard it listens to
  return result;
}

TEST(RaceWatch, FollowsARunFromTheSetupToTheResults) {
  const WatchedRun run = watch_run(testing_support::setup_script("2", {"a", "<F12>"}) +
                                       "1000 <Space>\n1100 a\n1200 <F12>\n1300 a\n1400 <F12>\n",
                                   {"2"});
  ASSERT_FALSE(run.views.empty());
  EXPECT_EQ(run.views.front().phase, RacePhase::Setup);
  // Phases never go back, and no view repeats the one before.
  for (std::size_t i = 1; i < run.views.size(); ++i) {
    EXPECT_LE(run.views[i - 1].phase, run.views[i].phase) << "view " << i;
    EXPECT_NE(run.views[i - 1], run.views[i]) << "view " << i;
  }
  const auto first_race = std::find_if(run.views.begin(), run.views.end(),
                                       [](const RaceView& v) { return v.phase == RacePhase::Race; });
  ASSERT_NE(first_race, run.views.end());
  EXPECT_EQ(first_race->players, (std::vector<PlayerView>{{'a', false, 0, 0}, {0x86, true, 0, 0}}))
      << "the title shows the keys the setup gave out";
  const RaceView& last = *run.last;
  EXPECT_EQ(last, run.views.back());
  EXPECT_EQ(last.phase, RacePhase::Over);
  EXPECT_EQ(last.distance, 2);
  EXPECT_EQ(last.players, (std::vector<PlayerView>{{'a', false, 2, 1}, {0x86, true, 2, 2}}));
}

TEST(RaceWatch, TheRecorderAgreesWithTheGameThroughTheViews) {
  testing_support::TempDir dir;
  testing_support::write_game_data(dir);
  const testing_support::RecordedRace race(dir,
                                           testing_support::setup_script("2", {"a", "l"}) +
                                               "1000 <Space>\n1500 a\n1600 l\n1800 l\n2000 a\n",
                                           {"2"});
  EXPECT_EQ(race.record.distance, 2);
  ASSERT_EQ(race.record.runners.size(), 2u);
  EXPECT_EQ(race.record.runners[0].place, 2);
  EXPECT_EQ(race.record.runners[1].place, 1);
  EXPECT_EQ(race.disagreement, "");
}

// The phones are told their players once a race, from the view that first
// shows the title.
struct SeatsCase {
  const char* name;
  std::vector<RaceView> views;
  std::vector<std::vector<uint8_t>> assigned;
};

std::ostream& operator<<(std::ostream& out, const SeatsCase& c) { return out << c.name; }

RaceView view_of(RacePhase phase, std::vector<uint8_t> keys, int hits = 0) {
  RaceView v;
  v.phase = phase;
  for (uint8_t k : keys) v.players.push_back({k, false, hits, 0});
  return v;
}

const SeatsCase kSeats[] = {
    {"NothingDuringTheSetup", {view_of(RacePhase::Setup, {}), view_of(RacePhase::Setup, {0xB0})}, {}},
    {"OnceAtTheTitle",
     {view_of(RacePhase::Setup, {0xB0}), view_of(RacePhase::Race, {0xB0, 'a'}),
      view_of(RacePhase::Race, {0xB0, 'a'}, 1), view_of(RacePhase::Over, {0xB0, 'a'}, 2)},
     {{0xB0, 'a'}}},
    {"AgainForTheNextRace",
     {view_of(RacePhase::Race, {0xB0}), view_of(RacePhase::Over, {0xB0}), view_of(RacePhase::Setup, {}),
      view_of(RacePhase::Race, {0xB1, 0xB0})},
     {{0xB0}, {0xB1, 0xB0}}},
    {"ARaceWithNobody", {view_of(RacePhase::Race, {})}, {{}}},
};

class PlayerSeatsTest : public ::testing::TestWithParam<SeatsCase> {};

TEST_P(PlayerSeatsTest, AssignsFromTheView) {
  std::vector<std::vector<uint8_t>> assigned;
  frontend::buzzers::PlayerSeats seats([&](const std::vector<uint8_t>& keys) { assigned.push_back(keys); });
  for (const RaceView& v : GetParam().views) seats.see(v);
  EXPECT_EQ(assigned, GetParam().assigned);
}

INSTANTIATE_TEST_SUITE_P(Views, PlayerSeatsTest, ::testing::ValuesIn(kSeats),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The legend takes its lanes from the views alone: a key named by how it
// was first typed, kept once known; nothing outside the race.
TEST(RaceLegendFromViews, NamesKeysByHowTheyWereTypedAndShowsOnlyTheRace) {
  RaceView view = view_of(RacePhase::Race, {0x85, 'b'});
  view.runner_height = 40;
  view.players[0].typed_extended = std::nullopt;  // from the saved setup, not typed yet
  view.players[1].typed_extended = false;
  frontend::RaceLegend legend;

  EXPECT_TRUE(legend.refresh(view));
  EXPECT_EQ(legend.lanes(), (std::vector<frontend::LegendLane>{{"à", 0}, {"b", 0}})) << "a character until typed";
  EXPECT_EQ(legend.geometry(), (frontend::LaneGeometry{40, 0}));
  EXPECT_FALSE(legend.refresh(view)) << "nothing changed";

  view.players[0].typed_extended = true;  // its first press: F11
  view.players[0].place = 1;
  EXPECT_TRUE(legend.refresh(view));
  EXPECT_EQ(legend.lanes(), (std::vector<frontend::LegendLane>{{"F11", 1}, {"b", 0}}));
  view.players[0].typed_extended = false;  // "à" typed later does not rename it
  legend.refresh(view);
  EXPECT_EQ(legend.lanes().at(0).key, "F11");

  view.phase = RacePhase::Over;
  EXPECT_TRUE(legend.refresh(view));
  EXPECT_TRUE(legend.lanes().empty());
  EXPECT_TRUE(legend.refresh(view_of(RacePhase::Race, {})) == false && legend.lanes().empty()) << "nobody, no lanes";
}

}  // namespace
