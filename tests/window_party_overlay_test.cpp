// The party's overlay in the window, without a display: the lobby's layout
// at a 720p television's size, the runners' places as the game computes
// them, the tags there, the legend's labels and what the overlay composes
// for each stage.
#include <gtest/gtest.h>

#include <string>

#include "frontend/window/canvas.h"
#include "frontend/window/legend_strip.h"
#include "frontend/window/lobby_layout.h"
#include "frontend/window/party_overlay.h"
#include "frontend/window/runner_place.h"

namespace {

using namespace frontend;

// The far edges may touch the border: a rectangle with x + w equal to the width still counts as
// inside.
bool inside(const Rect& r, Size size) { return r.x >= 0 && r.y >= 0 && r.x + r.w <= size.w && r.y + r.h <= size.h; }
// Half-open test, so two rectangles that only share an edge (a.x + a.w == b.x) do not overlap; the
// lobby and strip checks rely on that for cards and labels laid edge to edge.
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// One lobby to lay out: how many guests have cards, the picture's size, and whether a join card is
// asked for.
struct LobbyCase {
  int guests;
  Size size;
  bool join_card;
};

class LobbyFits : public testing::TestWithParam<LobbyCase> {};

// Every card inside the picture, clear of the others, the title, the foot
// and the join card; names readable from the sofa (28 px at 720 rows).
TEST_P(LobbyFits, CardsInsideAndApartWithNamesLargeEnough) {
  const LobbyCase& c = GetParam();
  const LobbyLayout l = layout_lobby(c.guests, c.size, c.join_card);
  ASSERT_EQ(static_cast<int>(l.cards.size()), c.guests);
  // The floor scales with the rows: 28 px at 720, 42 at 1080, and 28 * 600 / 720 = 23 (integer
  // division) at 600.
  EXPECT_GE(l.name_px, 28 * c.size.h / 720);
  // The layout marks an absent join card by a zero width, so a positive width must match the
  // request exactly.
  EXPECT_EQ(l.join_card.w > 0, c.join_card);
  for (std::size_t i = 0; i < l.cards.size(); ++i) {
    const Rect& card = l.cards[i];
    EXPECT_TRUE(inside(card, c.size)) << i;
    EXPECT_GE(card.h, l.name_px) << i;
    EXPECT_FALSE(overlap(card, l.title)) << i;
    EXPECT_FALSE(overlap(card, l.notice)) << i;
    EXPECT_FALSE(overlap(card, l.help)) << i;
    // Only checked when the join card was asked for, since without it the layout's join card is
    // not a placed rectangle.
    if (c.join_card) {
      EXPECT_FALSE(overlap(card, l.join_card)) << i;
    }
    // Each pair is compared once, against the cards laid out before it.
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(card, l.cards[j])) << i << " and " << j;
  }
}

// From one guest to twenty, at 720, 1080 and 600 rows, with and without the join card.
INSTANTIATE_TEST_SUITE_P(Sizes, LobbyFits,
                         testing::Values(LobbyCase{1, {960, 720}, false}, LobbyCase{6, {960, 720}, false},
                                         LobbyCase{7, {960, 720}, false}, LobbyCase{20, {960, 720}, false},
                                         LobbyCase{20, {960, 720}, true}, LobbyCase{20, {1440, 1080}, true},
                                         LobbyCase{20, {800, 600}, false}));

// With 8 guests, cards 0 to 3 run down the first column and card 4 starts the second, level with
// card 0.
TEST(LobbyLayout, JoiningOrderRunsDownTheFirstColumnThenTheSecond) {
  const LobbyLayout l = layout_lobby(8, {960, 720}, false);
  EXPECT_EQ(l.cards[1].x, l.cards[0].x);
  EXPECT_GT(l.cards[1].y, l.cards[0].y);
  EXPECT_GT(l.cards[4].x, l.cards[3].x);
  EXPECT_EQ(l.cards[4].y, l.cards[0].y);
}

// A race in progress whose players are default-constructed; each test sets the hits it needs.
RaceView race_of(int players, int distance, int width, int height, int overlap) {
  RaceView view;
  view.phase = RacePhase::Race;
  view.distance = distance;
  view.runner_width = width;
  view.runner_height = height;
  view.lane_overlap = overlap;
  view.players.resize(static_cast<std::size_t>(players));
  return view;
}

// Hits for one player, the track's distance, the runner's width, which player, and the rectangle
// expected in game pixels.
struct RunnerCase {
  int hits;
  int distance;
  int width;
  int player;
  Rect expected;
};

class RunnerPlace : public testing::TestWithParam<RunnerCase> {};

// x = hits times (320 - width) / distance as a float, truncated (so 15 hits
// of 280 / 30 = 9.333333 are column 139); y = lane pitch times the player's
// index.
TEST_P(RunnerPlace, AsTheGameComputesIt) {
  const RunnerCase& c = GetParam();
  // Twenty lanes with runners 40 high and 34 overlapping give a pitch of 6 rows, so player 1 sits
  // at y 6 and player 19 at y 114.
  RaceView view = race_of(20, c.distance, c.width, 40, 34);
  view.players[static_cast<std::size_t>(c.player)].hits = c.hits;
  EXPECT_EQ(runner_rect(view, c.player), c.expected);
}

// Worked cases: 30 of 30 hits is 30 * 9.333333, which truncates to 279 and not 280; 1 of 7 is
// exactly 40; 3 of 1000 with width 48 is 0.816, so column 0; player 2 is at 2 * 6 = 12.
INSTANTIATE_TEST_SUITE_P(Cases, RunnerPlace,
                         testing::Values(RunnerCase{0, 30, 40, 0, {0, 0, 40, 40}},
                                         RunnerCase{15, 30, 40, 1, {139, 6, 40, 40}},
                                         RunnerCase{30, 30, 40, 19, {279, 114, 40, 40}},
                                         RunnerCase{1, 7, 40, 2, {40, 12, 40, 40}},
                                         RunnerCase{3, 1000, 48, 0, {0, 0, 48, 40}}));

// A player index past the last one, or a runner with no width, gives an empty rectangle rather
// than a place.
TEST(RunnerPlace, NoneOutsideTheRace) {
  const RaceView view = race_of(2, 30, 40, 40, 0);
  EXPECT_EQ(runner_rect(view, 2), Rect{});
  EXPECT_EQ(runner_rect(race_of(2, 30, 0, 40, 0), 0), Rect{});
}

// Ids start at 10, so an id never equals an index or a number, and two of the names need more than
// ASCII.
PartyView party_of(int players, PartyStage stage) {
  PartyView party;
  party.party = true;
  party.stage = stage;
  const uint32_t colours[] = {0xE69F00, 0x56B4E9, 0x009E73};
  for (int i = 0; i < players; ++i) {
    PartyPlayer p;
    p.id = i + 10;
    p.number = i + 1;
    p.name = i == 0 ? "Zoé" : i == 1 ? "Жанна" : "Bo";
    p.rgb = colours[i % 3];
    p.key_label = std::string(1, static_cast<char>('a' + i));
    party.players.push_back(p);
  }
  return party;
}

// The rectangle is clipped to the canvas first, so callers may pass areas that stick out, such as
// the tag search below with a negative x.
int pixels_of(const Canvas& canvas, const Rect& r, Pixel colour) {
  int n = 0;
  for (int y = std::max(0, r.y); y < std::min(canvas.size().h, r.y + r.h); ++y) {
    for (int x = std::max(0, r.x); x < std::min(canvas.size().w, r.x + r.w); ++x) n += canvas.at(x, y) == colour;
  }
  return n;
}

// Neither a default view nor a party still in Setup composes anything, and the canvas records no
// drawn area.
TEST(PartyOverlay, NothingOverThePictureOutsideAParty) {
  Canvas canvas({960, 720});
  EXPECT_FALSE(compose_party_overlay(PartyView{}, RaceView{}, canvas));
  EXPECT_FALSE(compose_party_overlay(party_of(3, PartyStage::Setup), RaceView{}, canvas));
  EXPECT_EQ(canvas.used(), Rect{});
}

// The swatch is the square of side card.h at the card's left; more than half of it must be exactly
// the guest's opaque colour.
TEST(PartyOverlay, TheLobbyCoversThePictureWithACardAGuest) {
  Canvas canvas({960, 720});
  const PartyView party = party_of(3, PartyStage::Lobby);
  ASSERT_TRUE(compose_party_overlay(party, RaceView{}, canvas));
  EXPECT_EQ(canvas.used(), (Rect{0, 0, 960, 720}));
  const LobbyLayout l = layout_lobby(3, {960, 720}, false);
  for (int i = 0; i < 3; ++i) {
    const Rect& card = l.cards[static_cast<std::size_t>(i)];
    // The swatch, less the number on it, is the guest's colour.
    EXPECT_GT(pixels_of(canvas, {card.x, card.y, card.h, card.h}, argb(party.players[i].rgb)), card.h * card.h / 2);
  }
}

// Which player has moved and by how many hits; the others stay at zero.
struct TagCase {
  int player;
  int hits;
};

class Tags : public testing::TestWithParam<TagCase> {};

// A tag in the player's colour beside the runner, level with its lane.
TEST_P(Tags, InThePlayersColourBesideTheirRunner) {
  const TagCase& c = GetParam();
  // 960 x 600 is three times the game's 320 x 200, which is why the runner's rectangle is
  // multiplied by 3 below.
  Canvas canvas({960, 600});
  const PartyView party = party_of(3, PartyStage::Race);
  RaceView race = race_of(3, 30, 40, 60, 0);
  race.players[static_cast<std::size_t>(c.player)].hits = c.hits;
  ASSERT_TRUE(compose_party_overlay(party, race, canvas));
  const Rect runner = runner_rect(race, c.player);
  // The runner's rows, scaled 3 times, and 60 columns either side of it.
  const Rect near{runner.x * 3 - 60, runner.y * 3, runner.w * 3 + 120, runner.h * 3};
  const Pixel colour = argb(party.players[static_cast<std::size_t>(c.player)].rgb);
  EXPECT_GT(pixels_of(canvas, near, colour), 100);
  // Not in the other lanes' rows.
  const int others = pixels_of(canvas, {0, 0, 960, 600}, colour) -
                     pixels_of(canvas, {0, runner.y * 3, 960, runner.h * 3}, colour);
  EXPECT_EQ(others, 0);
}

// One, fifteen and thirty hits put the runner at the start, the middle and the finish of a
// distance of 30.
INSTANTIATE_TEST_SUITE_P(Cases, Tags, testing::Values(TagCase{0, 1}, TagCase{1, 15}, TagCase{2, 30}));

// On the title picture (the race's view says Race already) nobody has
// moved: no tags until the first step.
TEST(Tags, NoneBeforeTheFirstStep) {
  // With every runner at zero hits the overlay stays empty; one hit from any runner is enough to
  // show the tags.
  Canvas canvas({960, 600});
  const PartyView party = party_of(3, PartyStage::Race);
  RaceView race = race_of(3, 30, 40, 60, 0);
  EXPECT_FALSE(compose_party_overlay(party, race, canvas));
  race.players[2].hits = 1;
  EXPECT_TRUE(compose_party_overlay(party, race, canvas));
}

// Turning tags off leaves nothing to compose in the Race stage.
TEST(Tags, NoneWithTagsOff) {
  Canvas canvas({960, 600});
  PartyView party = party_of(3, PartyStage::Race);
  party.tags = false;
  EXPECT_FALSE(compose_party_overlay(party, race_of(3, 30, 40, 60, 0), canvas));
}

// update returns true only when it composed anew: the first time, after a runner's hits change, at
// a new size, and once when a view that is not a party hides it; the same inputs again, or a
// second non-party view, return false.
TEST(PartyOverlay, ComposesAgainOnlyWhenSomethingChanged) {
  PartyOverlay overlay;
  auto party = std::make_shared<const PartyView>(party_of(2, PartyStage::Race));
  RaceView race = race_of(2, 30, 40, 60, 0);
  race.players[1].hits = 1;
  EXPECT_TRUE(overlay.update(party, race, {960, 600}));
  EXPECT_TRUE(overlay.shown());
  EXPECT_FALSE(overlay.update(party, race, {960, 600}));
  race.players[0].hits = 3;
  EXPECT_TRUE(overlay.update(party, race, {960, 600}));
  EXPECT_TRUE(overlay.update(party, race, {800, 500}));
  EXPECT_TRUE(overlay.update(std::make_shared<const PartyView>(), race, {800, 500}));
  EXPECT_FALSE(overlay.shown());
  EXPECT_FALSE(overlay.update(std::make_shared<const PartyView>(), race, {800, 500}));
}

// Lanes map to players by position: the second lane, key F11 with value 2, takes the second
// player's colour, number 2 and name, and keeps its own value as the last field.
TEST(StripLabels, ThePartysNamesAndColoursElseTheKeysAndThePalette) {
  const std::vector<LegendLane> lanes{{"a", 0}, {"F11", 2}, {"l", 1}};
  const std::vector<StripLabel> named = strip_labels(lanes, party_of(3, PartyStage::Race));
  ASSERT_EQ(named.size(), 3u);
  EXPECT_EQ(named[1], (StripLabel{0x56B4E9, 2, "Жанна", 2}));
  // Without a party each label keeps its key as the name and numbers the lanes from 1.
  const std::vector<StripLabel> keys = strip_labels(lanes, PartyView{});
  EXPECT_EQ(keys[0], (StripLabel{0xE69F00, 1, "a", 0}));
  EXPECT_EQ(keys[1].who, "F11");
  EXPECT_EQ(keys[2].number, 3);
}

// A strip for a number of lanes with the given lane geometry, its output size, and the number of
// label columns expected.
struct StripCase {
  int lanes;
  LaneGeometry geometry;
  Size size;
  int columns;
};

class StripFits : public testing::TestWithParam<StripCase> {};

// Labels inside the strip, level with their runners, none over another.
TEST_P(StripFits, LabelsApartAndLevelWithTheirRunners) {
  const StripCase& c = GetParam();
  const StripLayout layout = layout_strip(c.lanes, c.geometry, c.size);
  EXPECT_EQ(layout.columns, c.columns);
  // The label height's floor scales like the lobby's names: 20 px at 720 rows.
  EXPECT_GE(layout.height, 20 * c.size.h / 720);
  // Output rows per game row, the game's picture being 200 rows tall: 3.6 at 720 rows, 3.0 at 600.
  const double per_row = c.size.h / 200.0;
  for (int i = 0; i < c.lanes; ++i) {
    const Rect& r = layout.labels[static_cast<std::size_t>(i)];
    EXPECT_TRUE(inside(r, c.size)) << i;
    const double middle = (lane_top(i, c.geometry) + c.geometry.runner_height / 2.0) * per_row;
    // Only checked where a label centred on its runner would fit; labels for lanes at the very top
    // or bottom may be pushed inside the strip.
    if (middle - r.h / 2.0 >= 0 && middle + r.h / 2.0 <= c.size.h) {
      EXPECT_NEAR(r.y + r.h / 2.0, middle, 1.0) << i;
    }
    for (int j = 0; j < i; ++j) EXPECT_FALSE(overlap(r, layout.labels[static_cast<std::size_t>(j)])) << i << "/" << j;
  }
}

// Twenty lanes overlapping by 38 of 40 rows leave labels too little height to stack, so they need
// 3 columns; the other cases fit in one.
INSTANTIATE_TEST_SUITE_P(Cases, StripFits,
                         testing::Values(StripCase{4, {44, 0}, {216, 720}, 1}, StripCase{20, {40, 34}, {216, 720}, 1},
                                         StripCase{20, {40, 34}, {180, 600}, 1}, StripCase{20, {40, 38}, {216, 720}, 3},
                                         StripCase{8, {40, 15}, {324, 1080}, 1}));

}  // namespace
