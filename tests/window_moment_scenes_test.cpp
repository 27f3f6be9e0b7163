// The moments' pictures in the window's own pixels, drawn from hand-made
// party views: the countdown over the title, the winner's banner over the
// race's last picture, the replay's mark, clock and prompt, the results'
// panel round the game's table and the podium. Each case checks the pixels
// that say the moment was drawn where it belongs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/window/canvas.h"
#include "frontend/window/party_scenes.h"
#include "frontend/window/podium_scene.h"
#include "frontend/window/results_panel.h"
#include "frontend/window/window_moments.h"

namespace frontend {
namespace {

constexpr Size kPicture{960, 720};
constexpr uint32_t kStillRgb = 0xFF0000;  // the still's one colour: DAC (63, 0, 0)
constexpr uint32_t kColours[] = {0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442, 0x0072B2};

std::shared_ptr<StillFrame> red_still() {
  auto frame = std::make_shared<StillFrame>();
  frame->pixels.assign(320 * 200, 1);
  frame->dac[3] = 63;  // colour 1: red
  return frame;
}

// `players` runners, placed and standing in their order, with their lines.
PartyView race_over(int players) {
  PartyView view;
  view.party = true;
  view.race_number = 1;
  view.photo_finish.push_back("Photo finish, race 1, 10 hits:");
  view.standings.push_back("Standings after 1 race:");
  for (int i = 0; i < players; ++i) {
    PartyPlayer p;
    p.number = i + 1;
    p.name = "Player " + std::to_string(i + 1);
    p.rgb = kColours[i % 5];
    p.key_label = std::string(1, static_cast<char>('a' + i));
    p.place = i + 1;
    p.standing = i + 1;
    p.finish_ms = 2000 + 151 * i;
    view.players.push_back(p);
    char line[64];
    std::snprintf(line, sizeof line, "%3d. %-14s %d.%03d s", i + 1, p.key_label.c_str(), 2 + 151 * i / 1000,
                  151 * i % 1000);
    view.photo_finish.push_back(line);
    std::snprintf(line, sizeof line, "%3d. %-14s %d points", i + 1, p.key_label.c_str(), 20 - i);
    view.standings.push_back(line);
  }
  view.prompt = "Enter: race again    R: replay    L: lobby    Esc: quit";
  return view;
}

uint32_t rgb_of(Pixel p) { return p & 0xFFFFFF; }
int alpha_of(Pixel p) { return static_cast<int>(p >> 24); }

// How many pixels of `area` are exactly `rgb` and opaque.
int count_rgb(const Canvas& canvas, const Rect& area, uint32_t rgb) {
  int n = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) n += canvas.at(x, y) == (0xFF000000u | rgb);
  }
  return n;
}

// Pixels of `area` light enough to be words (each channel above 0xC0).
int count_light(const Canvas& canvas, const Rect& area) {
  int n = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      const Pixel p = canvas.at(x, y);
      n += alpha_of(p) > 0xC0 && (p & 0xC0C0C0) == 0xC0C0C0;
    }
  }
  return n;
}

TEST(CountdownScene, AHugeNumberAndTheLineUntilGo) {
  PartyView view;
  view.stage = PartyStage::Countdown;
  view.countdown = 3;
  Canvas canvas(kPicture);
  ASSERT_TRUE(draw_countdown(view, canvas));
  // The number is white in the middle third; the picture shows round it.
  EXPECT_GT(count_rgb(canvas, {320, 120, 320, 360}, 0xFFFFFF), 10'000);
  EXPECT_EQ(alpha_of(canvas.at(10, 10)), 0);
  // The line's dark band across the foot, words in it.
  EXPECT_EQ(alpha_of(canvas.at(5, 650)), 0xE0);
  EXPECT_GT(count_light(canvas, {0, 600, 960, 90}), 1'000);

  view.countdown = 0;
  canvas.reset(kPicture);
  ASSERT_TRUE(draw_countdown(view, canvas));
  EXPECT_GT(count_rgb(canvas, {160, 120, 640, 360}, 0x40E070), 10'000);  // GO! in green
  EXPECT_EQ(alpha_of(canvas.at(5, 650)), 0);                             // no line once the keys count
}

TEST(WinnerScene, TheRacesPictureWithABannerInTheWinnersColour) {
  PartyView view = race_over(3);
  view.stage = PartyStage::Winner;
  view.picture = red_still();
  view.winner = 1;
  Canvas canvas(kPicture);
  ASSERT_TRUE(draw_winner(view, canvas));
  // The still fills the canvas, opaque.
  EXPECT_EQ(canvas.at(0, 0), 0xFF000000u | kStillRgb);
  EXPECT_EQ(canvas.at(959, 719), 0xFF000000u | kStillRgb);
  // The band from 11/20 of the height, a quarter high, in the winner's
  // colour (235/255 over the red): its far right, where no words are.
  const Pixel band = canvas.at(950, 720 * 11 / 20 + 90);
  EXPECT_EQ(alpha_of(band), 0xFF);
  EXPECT_NEAR(static_cast<int>(band & 0xFF), 0xE9 * 235 / 255, 3);  // blue of 0x56B4E9, none in the red
  EXPECT_NEAR(static_cast<int>((band >> 8) & 0xFF), 0xB4 * 235 / 255, 3);
  // The number's square, in the ink that reads on that colour (black).
  EXPECT_EQ(rgb_of(canvas.at(50, 720 * 11 / 20 + 30)), 0u);

  view.winner = 7;  // no such player
  canvas.reset(kPicture);
  EXPECT_FALSE(draw_winner(view, canvas));
  view.winner = 0;
  view.picture.reset();
  EXPECT_FALSE(draw_winner(view, canvas));
}

TEST(ReplayScene, TheFrameWithItsMarkClockAndPrompt) {
  PartyView view;
  view.stage = PartyStage::Replay;
  view.picture = red_still();
  view.replay_clock_ms = 12'345;
  view.prompt = "Any key: back to the results";
  Canvas canvas(kPicture);
  ASSERT_TRUE(draw_replay(view, RaceView{}, canvas));
  EXPECT_EQ(canvas.at(480, 360), 0xFF000000u | kStillRgb);  // the frame
  EXPECT_GT(count_light(canvas, {0, 0, 400, 80}), 500);     // REPLAY
  EXPECT_GT(count_light(canvas, {600, 0, 360, 80}), 500);   // the clock
  EXPECT_GT(count_light(canvas, {0, 660, 960, 60}), 500);   // the prompt
  view.picture.reset();
  EXPECT_FALSE(draw_replay(view, RaceView{}, canvas));
}

// The replay's tags: where the live race's tags would be with the frame's
// hits (not the race's final ones), the same pixels; none with tags off or
// without the frame's hits.
TEST(ReplayScene, TagsWhereTheFramesHitsPutTheRunners) {
  PartyView view = race_over(3);
  view.stage = PartyStage::Replay;
  view.picture = red_still();
  view.prompt.clear();
  view.replay_hits = {20, 12, 29};
  RaceView race;  // the race's view after it: its track and final hits
  race.phase = RacePhase::Over;
  race.distance = 30;
  race.runner_width = 40;
  race.runner_height = 60;
  race.players.resize(3);
  for (PlayerView& p : race.players) p.hits = 30;

  RaceView live = race;
  live.phase = RacePhase::Race;
  for (std::size_t i = 0; i < live.players.size(); ++i) live.players[i].hits = view.replay_hits[i];
  Canvas tags(kPicture);
  ASSERT_TRUE(draw_tags(view, live, tags));

  const auto tag_pixels = [&tags](const Canvas& canvas) {
    int opaque = 0;
    int same = 0;
    for (int y = 0; y < kPicture.h; ++y) {
      for (int x = 0; x < kPicture.w; ++x) {
        if (tags.at(x, y) >> 24 != 0xFF) continue;
        ++opaque;
        same += canvas.at(x, y) == tags.at(x, y);
      }
    }
    return std::pair{opaque, same};
  };
  Canvas canvas(kPicture);
  ASSERT_TRUE(draw_replay(view, race, canvas));
  const auto [opaque, same] = tag_pixels(canvas);
  EXPECT_GT(opaque, 3 * 500);
  EXPECT_EQ(same, opaque);

  for (const bool tags_off : {true, false}) {
    PartyView bare = view;
    if (tags_off) bare.tags = false;
    if (!tags_off) bare.replay_hits.clear();
    canvas.reset(kPicture);
    ASSERT_TRUE(draw_replay(bare, race, canvas));
    EXPECT_EQ(tag_pixels(canvas).second, 0) << (tags_off ? "tags off" : "no hits");
  }
}

struct PlaceCase {
  const char* line;
  int place;
};

TEST(ResultsPanel, ReadsTheLinesPlaces) {
  const PlaceCase cases[] = {{"  1. a              2.000 s", 1},
                             {" 20. t              4.869 s  +2.869 s", 20},
                             {"   - u              not finished, 3 hits", 0},
                             {"Photo finish, race 1, 10 hits:", 0},
                             {"Standings after 12 races:", 0},
                             {"", 0}};
  for (const PlaceCase& c : cases) EXPECT_EQ(line_place(c.line), c.place) << c.line;
}

struct ArrangeCase {
  const char* name;
  int players;
  Size area;
  bool side_by_side;
  int min_px;
  int max_px;
};

// 20 players beside a 1280 x 720 television's table: one block above the
// other (40 lines in 700 rows); 4 players in a wide column: side by side,
// larger than above each other; a narrow column: above each other.
const ArrangeCase kArrangements[] = {
    {"TwentyOnATelevision", 20, {446, 696}, false, 12, 14},
    {"FourInAWideColumn", 4, {1400, 300}, true, 30, 40},
    {"FourInANarrowColumn", 4, {300, 700}, false, 12, 20},
};

TEST(ResultsPanel, ArrangesTheBlocksForTheLargestLetters) {
  for (const ArrangeCase& c : kArrangements) {
    const PartyView view = race_over(c.players);
    const ResultsArrangement a = arrange_results({view.photo_finish, view.standings}, c.area, 48);
    EXPECT_EQ(a.side_by_side, c.side_by_side) << c.name << " at " << a.px;
    EXPECT_GE(a.px, c.min_px) << c.name << (a.side_by_side ? " side" : " stacked");
    EXPECT_LE(a.px, c.max_px) << c.name;
  }
  EXPECT_EQ(arrange_results({{}, {}}, {400, 400}, 48).px, 0);
}

// 20 runners on a 1280 x 720 television: the photo finish beside the
// table with the prompt at its foot, the standings in columns under it.
TEST(ResultsPanel, TwentyRunnersEachWithTheirColour) {
  const Size output{1176, 720};
  const ResultsLayout layout = layout_results(output);
  EXPECT_EQ(layout.picture, (Rect{0, 0, 646, 485}));
  EXPECT_EQ(layout.side, (Rect{646, 0, 530, 720}));
  EXPECT_EQ(layout.below, (Rect{0, 485, 646, 235}));
  const PartyView view = race_over(20);
  Canvas canvas(output);
  draw_results(view, layout, canvas);
  // Every runner's colour marks their photo finish line in the column's
  // first characters, and their standings line under the table.
  const Rect marks{layout.side.x, 0, 40, 720};
  for (const uint32_t rgb : kColours) {
    EXPECT_GT(count_rgb(canvas, marks, rgb), 4 * 100) << std::hex << rgb;
    EXPECT_GT(count_rgb(canvas, layout.below, rgb), 4 * 50) << std::hex << rgb;
  }
  // Words down the whole column (the prompt at its foot), and under the table.
  for (int band = 0; band < 4; ++band) {
    EXPECT_GT(count_light(canvas, {layout.side.x, band * 150, layout.side.w, 150}), 200) << band;
  }
  EXPECT_GT(count_light(canvas, {layout.side.x, 600, layout.side.w, 120}), 2'000);
  EXPECT_GT(count_light(canvas, layout.below), 2'000);
  // All opaque: it is the window's whole backdrop.
  EXPECT_EQ(alpha_of(canvas.at(0, 0)), 0xFF);
  EXPECT_EQ(alpha_of(canvas.at(1175, 719)), 0xFF);
}

TEST(PodiumScene, TheFirstThreeOnTheirSteps) {
  PartyView view = race_over(5);
  view.stage = PartyStage::Podium;
  for (const PartyPlayer& p : view.players) view.podium.push_back({p.place, p.name, p.rgb, 20 - 2 * p.place});
  view.races = 3;
  view.fastest_race = "race 3: 2.104 s";
  const Size output{1176, 720};
  Canvas canvas(output);
  draw_podium_window(view, canvas);
  // The steps end at half the height: first in the middle, second left,
  // third right, each in its colour just above that line.
  const int y = 720 / 2 - 2;
  EXPECT_EQ(rgb_of(canvas.at(1176 / 2, y)), kColours[0]);
  EXPECT_EQ(rgb_of(canvas.at(1176 / 2 - 235 * 11 / 10, y)), kColours[1]);
  EXPECT_EQ(rgb_of(canvas.at(1176 / 2 + 235 * 11 / 10, y)), kColours[2]);
  // The first's step is the highest.
  EXPECT_EQ(rgb_of(canvas.at(1176 / 2, 720 / 4)), kColours[0]);
  EXPECT_NE(rgb_of(canvas.at(1176 / 2 - 235 * 11 / 10, 720 / 4)), kColours[1]);
  // The table under them has every runner's colour mark.
  for (const uint32_t rgb : kColours) EXPECT_GT(count_rgb(canvas, {0, 370, 1176, 200}, rgb), 20) << std::hex << rgb;
}

TEST(WindowMoments, TheBackdropFollowsTheMoment) {
  WindowMoments moments;
  const Size output{1176, 720};
  auto won = std::make_shared<PartyView>(race_over(4));
  won->stage = PartyStage::Winner;
  won->picture = red_still();
  won->winner = 0;
  ASSERT_TRUE(moments.update(won, false, output, 0));
  EXPECT_EQ(moments.moment(), Moment::Winner);
  EXPECT_FALSE(moments.backdrop_shown());
  EXPECT_EQ(moments.overlay_view()->stage, PartyStage::Winner);
  EXPECT_TRUE(moments.holds_keys(1'000'000));
  EXPECT_EQ(moments.wake_us(), kWinnerShownUs);
  // Nothing new a second later: nothing composed again.
  EXPECT_FALSE(moments.update(won, true, output, 1'000'000));
  // The banner down, the session still at Winner: the results.
  ASSERT_TRUE(moments.update(won, true, output, kWinnerShownUs));
  EXPECT_EQ(moments.moment(), Moment::Results);
  EXPECT_FALSE(moments.holds_keys(kWinnerShownUs));
  EXPECT_TRUE(moments.backdrop_shown());
  EXPECT_EQ(moments.backdrop().size(), output);
  EXPECT_EQ(moments.backdrop_picture(), layout_results(output).picture);
  EXPECT_EQ(moments.overlay_view()->stage, PartyStage::Results);
  // A new size composes the backdrop again at that size.
  ASSERT_TRUE(moments.update(won, true, {1920, 1080}, kWinnerShownUs + 1));
  EXPECT_EQ(moments.backdrop().size(), (Size{1920, 1080}));
  // The podium: the whole window, no picture.
  auto podium = std::make_shared<PartyView>(*won);
  podium->stage = PartyStage::Podium;
  ASSERT_TRUE(moments.update(podium, true, output, kWinnerShownUs + 2));
  EXPECT_TRUE(moments.backdrop_shown());
  EXPECT_EQ(moments.backdrop_picture(), Rect{});
  // Back to a race: no backdrop.
  auto race = std::make_shared<PartyView>(*won);
  race->stage = PartyStage::Race;
  ASSERT_TRUE(moments.update(race, false, output, kWinnerShownUs + 3));
  EXPECT_FALSE(moments.backdrop_shown());
  EXPECT_EQ(moments.overlay_view(), race);
}

TEST(WindowMoments, TheHostsMessagesAtTheBackdropsFoot) {
  WindowMoments moments;
  HostLines lines;
  moments.set_host_lines(&lines);
  const Size output{1176, 720};
  auto results = std::make_shared<PartyView>(race_over(4));
  results->stage = PartyStage::Results;
  ASSERT_TRUE(moments.update(results, true, output, 0));
  const Rect foot{0, 720 - 16, 1176, 16};
  EXPECT_EQ(count_rgb(moments.backdrop(), foot, 0xFF5555), 0);
  lines.add("the race was not recorded: disk full");
  // Told while the results are up: the backdrop again, the words in the
  // PC's light red at its foot.
  ASSERT_TRUE(moments.update(results, true, output, 1));
  EXPECT_GT(count_rgb(moments.backdrop(), foot, 0xFF5555), 100);
  EXPECT_FALSE(moments.update(results, true, output, 2));
}

TEST(WindowMoments, GoOverTheRacesFirstMoments) {
  WindowMoments moments;
  const Size output{1176, 720};
  auto count = std::make_shared<PartyView>();
  count->party = true;
  count->stage = PartyStage::Countdown;
  count->countdown = 1;
  ASSERT_TRUE(moments.update(count, false, output, 0));
  EXPECT_EQ(moments.overlay_view(), count);
  auto race = std::make_shared<PartyView>(*count);
  race->stage = PartyStage::Race;
  ASSERT_TRUE(moments.update(race, false, output, 1'000'000));
  EXPECT_EQ(moments.overlay_view()->stage, PartyStage::Countdown);
  EXPECT_EQ(moments.overlay_view()->countdown, 0);
  EXPECT_FALSE(moments.holds_keys(1'000'000));  // the race's keys count
  EXPECT_EQ(moments.wake_us(), 1'000'000 + kGoShownUs);
  ASSERT_TRUE(moments.update(race, false, output, 1'000'000 + kGoShownUs));
  EXPECT_EQ(moments.overlay_view(), race);
  EXPECT_EQ(moments.wake_us(), std::nullopt);
}

}  // namespace
}  // namespace frontend
