// The party's screens in the terminal, from hand-made views: the lobby (a
// line a guest with their number on their colour, the chosen card, the name
// being typed, the notice, the join card), the moments under the picture
// (the countdown's big digits, the winner's banner in their colour, the
// replay's clock), the names beside the lanes, the podium, and which scene
// each stage shows.
#include <gtest/gtest.h>

#include <string>

#include "frontend/buzzers/qr.h"
#include "frontend/terminal/big_text.h"
#include "frontend/terminal/lobby_screen.h"
#include "frontend/terminal/picture_overlay.h"
#include "frontend/terminal/podium_screen.h"
#include "frontend/terminal/scene.h"
#include "frontend/terminal/terminal_style.h"

namespace frontend::terminal {
namespace {

// Builds a player whose id and number are the same, with the colour and key label the lines and
// labels show.
PartyPlayer player(int number, const std::string& name, uint32_t rgb, const std::string& key) {
  PartyPlayer p;
  p.id = number;
  p.number = number;
  p.name = name;
  p.rgb = rgb;
  p.key_label = key;
  return p;
}

// Three guests: the second name is multi-byte UTF-8 and the third carries an escape sequence that
// must never reach the grid as sent.
PartyView lobby_view() {
  PartyView view;
  view.party = true;
  view.stage = PartyStage::Lobby;
  view.players = {player(1, "Ana", 0xE69F00, "a"), player(2, "\xCE\x96\xCF\x89\xCE\xAE", 0x56B4E9, "F11"),
                  player(3, "Bo\x1b[2J", 0x009E73, "Space")};
  return view;
}

// Returns the first row whose text contains what, or -1 when none does; tests compare these rows
// to check order and placement.
int row_of(const CellGrid& grid, const std::string& what) {
  for (int r = 0; r < grid.rows(); ++r) {
    if (grid.row_text(r).find(what) != std::string::npos) return r;
  }
  return -1;
}

// Returns the first column in row whose glyph equals first exactly, or -1; a multi-byte glyph is
// matched by its whole byte string.
int col_of(const CellGrid& grid, int row, const std::string& first) {
  for (int c = 0; c < grid.cols(); ++c) {
    if (grid.at(row, c).glyph == first) return c;
  }
  return -1;
}

TEST(Lobby, ALineAGuestTheCountLargeAndTheHelp) {
  const PartyView view = lobby_view();
  CellGrid grid(100, 30);
  // A null join card draws the lobby without the phones' address and QR code.
  draw_lobby(grid, view, nullptr);
  // The count in big digits: a 3 five rows tall, "players joined" beside.
  const std::vector<std::string> three = big_text("3");
  EXPECT_NE(row_of(grid, three[0]), -1);
  EXPECT_NE(row_of(grid, "players joined"), -1);
  const int ana = row_of(grid, "Ana");
  ASSERT_NE(ana, -1);
  EXPECT_NE(grid.row_text(ana).find(" 1 Ana"), std::string::npos);
  // The first cell holding "1" is Ana's number, whose background must be her colour.
  const int number = col_of(grid, ana, "1");
  EXPECT_EQ(grid.at(ana, number).style.bg, 0xE69F00u) << "the number on the player's colour";
  EXPECT_NE(grid.row_text(ana).find(" a"), std::string::npos) << "the key";
  // The guests take consecutive rows in the order of the view's list.
  EXPECT_EQ(row_of(grid, "\xCE\x96\xCF\x89\xCE\xAE"), ana + 1);
  EXPECT_NE(grid.row_text(ana + 1).find("F11"), std::string::npos);
  // The escape sequence in a name is never sent: its letters stay.
  EXPECT_EQ(row_of(grid, "Bo"), ana + 2);
  EXPECT_EQ(grid.row_text(ana + 2).find('\x1b'), std::string::npos);
  EXPECT_NE(row_of(grid, "Enter starts"), -1);
}

TEST(Lobby, ChosenCardEditingNoticeAndJoinCard) {
  PartyView view = lobby_view();
  // Choosing the second card while editing puts the typed "Zo" there with a trailing cursor.
  view.selected = 1;
  view.editing = "Zo";
  view.notice = "Esc is the race's stop key";
  const buzzers::QrCode qr = buzzers::make_qr("http://192.168.1.20:8080/");
  const JoinCard join{"http://192.168.1.20:8080/", "4821", &qr};
  CellGrid grid(132, 40);
  draw_lobby(grid, view, &join);
  const int chosen = row_of(grid, "Zo_");
  ASSERT_NE(chosen, -1) << "the name as typed, with a cursor";
  EXPECT_EQ(grid.at(chosen, 1).glyph, "\xE2\x96\xB6") << "the chosen card marked";
  EXPECT_EQ(grid.at(chosen, 1).style, kChosenStyle);
  EXPECT_NE(row_of(grid, "Esc is the race's stop key"), -1);
  EXPECT_NE(row_of(grid, "Phones: http://192.168.1.20:8080/"), -1);
  EXPECT_NE(row_of(grid, "join code 4821"), -1);
  // The QR code below the address: white quiet margin, black modules.
  const int qr_row = row_of(grid, "join code 4821") + 2;
  const int qr_col = col_of(grid, qr_row, "\xE2\x96\x80");
  ASSERT_NE(qr_col, -1);
  EXPECT_EQ(grid.at(qr_row, qr_col).style.bg, 0xFFFFFFu);
  EXPECT_GT(qr_col, 44) << "beside the players' lines";
}

TEST(Lobby, NarrowTerminalGivesTheAddressWholeOnALineOfItsOwn) {
  const PartyView view = lobby_view();
  const std::string url = "http://192.168.1.20:8080/?code=69248091";
  const buzzers::QrCode qr = buzzers::make_qr(url);
  const JoinCard join{url, "69248091", &qr};
  CellGrid grid(80, 24);
  draw_lobby(grid, view, &join);
  // On 80 x 24 the whole address and code share row 20, and the loop below checks that no QR half
  // block is drawn.
  EXPECT_EQ(row_of(grid, "Phones: " + url + "  join code 69248091"), 20) << "above the notice and the help";
  for (int row = 0; row < 24; ++row) EXPECT_EQ(grid.row_text(row).find("\xE2\x96\x80"), std::string::npos);
}

TEST(Lobby, TwentyGuestsOnEightyByTwentyFourTakeTwoColumns) {
  PartyView view;
  view.party = true;
  view.stage = PartyStage::Lobby;
  for (int i = 1; i <= 20; ++i) view.players.push_back(player(i, "Player " + std::to_string(i), 0x808080, "k"));
  CellGrid grid(80, 24);
  draw_lobby(grid, view, nullptr);
  EXPECT_NE(row_of(grid, "20 players joined"), -1) << "the count in words where the big one leaves no room";
  // The trailing space keeps "Player 1" from matching "Player 10" to "Player 19".
  for (int i = 1; i <= 20; ++i) EXPECT_NE(row_of(grid, "Player " + std::to_string(i) + " "), -1) << i;
  // Player 1 and Player 19 sharing a row shows the list wrapped into a second column.
  EXPECT_EQ(row_of(grid, "Player 1 "), row_of(grid, "Player 19")) << "a second column";
  // The help broken in two lines, whole.
  EXPECT_EQ(row_of(grid, "Enter starts"), 22);
  EXPECT_EQ(row_of(grid, "Esc quits"), 23);
}

TEST(Moments, CountdownBigUnderThePicture) {
  PartyView view;
  view.party = true;
  view.stage = PartyStage::Countdown;
  view.countdown = 3;
  // moment_rows gives the rows kept under the picture: the big digits plus a line when 40 rows
  // allow it, one line on 15 rows, and none during the race.
  EXPECT_EQ(moment_rows(Scene::Picture, view, 40), kBigRows + 1);
  EXPECT_EQ(moment_rows(Scene::Picture, view, 15), 1) << "a short terminal: one line";
  CellGrid grid(100, 40);
  draw_moment(grid, Scene::Picture, view, kBigRows + 1);
  EXPECT_NE(row_of(grid, big_text("3")[0]), -1);
  // The digits lie within the bottom kBigRows + 1 rows of the 40.
  EXPECT_GE(row_of(grid, big_text("3")[0]), 40 - kBigRows - 1);
  // A countdown of 0 draws GO; its big text's third row is looked for.
  view.countdown = 0;
  CellGrid go(100, 40);
  draw_moment(go, Scene::Picture, view, kBigRows + 1);
  EXPECT_NE(row_of(go, big_text("GO")[2]), -1);
  view.stage = PartyStage::Race;
  EXPECT_EQ(moment_rows(Scene::Picture, view, 40), 0) << "the race has the whole height";
}

TEST(Moments, WinnerBannerInTheirColourAndReplayClock) {
  PartyView view = lobby_view();
  view.stage = PartyStage::Winner;
  view.winner = 1;
  // finish_ms 2104 appears as "2.104 s" in the banner on the last row, 39, whose first cell
  // carries the winner's colour.
  view.players[1].finish_ms = 2104;
  CellGrid grid(100, 40);
  draw_moment(grid, Scene::Winner, view, 1);
  EXPECT_NE(grid.row_text(39).find("Winner:  2  \xCE\x96\xCF\x89\xCE\xAE  2.104 s"), std::string::npos)
      << grid.row_text(39);
  EXPECT_EQ(grid.at(39, 0).style.bg, 0x56B4E9u) << "the banner in the winner's colour";
  view.stage = PartyStage::Replay;
  view.race_number = 2;
  // A replay clock of 1500 ms appears as "1.500 s".
  view.replay_clock_ms = 1500;
  CellGrid replay(100, 40);
  draw_moment(replay, Scene::Replay, view, 1);
  EXPECT_NE(replay.row_text(39).find("Replay, race 2  1.500 s"), std::string::npos) << replay.row_text(39);
}

TEST(LaneLabels, NumberNameAndPlaceLevelWithTheRunners) {
  PartyView view = lobby_view();
  RaceView race;
  race.phase = RacePhase::Race;
  race.players.resize(3);
  race.players[1].place = 1;
  race.runner_height = 44;
  // 132 x 40 leaves columns right of the picture for the labels.
  const CellLayout picture = half_block_layout(132, 40);
  CellGrid grid(132, 40);
  draw_lane_labels(grid, lane_labels(view, race), {44, 0}, picture);
  // Right of the picture after a column's gap, in lane order.
  const int strip = picture.left + picture.cols + 1;
  const int ana = row_of(grid, " 1 Ana");
  const int zoe = row_of(grid, " 2 \xCE\x96\xCF\x89\xCE\xAE 1st");
  const int bo = row_of(grid, " 3 Bo");
  ASSERT_NE(ana, -1) << grid.row_text(4);
  EXPECT_LT(ana, zoe);
  EXPECT_LT(zoe, bo);
  // Ana's label runs from the strip's first column to the row's end, with her colour behind it.
  EXPECT_EQ(grid.row_text(ana).substr(static_cast<std::size_t>(strip)), " 1 Ana");
  EXPECT_EQ(grid.at(ana, strip).style.bg, 0xE69F00u);
  EXPECT_EQ(grid.at(zoe, strip + 1).glyph, "2");
}

TEST(LaneLabels, KeysOfAPlainSittingBesideTheirRunners) {
  // 100 x 30: the picture is 80 x 30 cells from column 10, so the legend has
  // the 9 columns from column 91. Four runners 44 rows apart, middles at
  // picture rows 22, 66, 110, 154: terminal rows 3, 9, 16, 23 (3.3, 9.9,
  // 16.5, 23.1 less half a row, rounded).
  const CellLayout picture = half_block_layout(100, 30);
  ASSERT_EQ(picture, (CellLayout{10, 0, 80, 30, 60}));
  // Each lane pairs a key label with a place; 0 shows no place, while 1 and 12 show their numbers
  // here.
  const std::vector<LegendLane> lanes = {{"a", 0}, {"F11", 1}, {"\xC3\xA9", 0}, {"Up", 12}};
  CellGrid grid(100, 30);
  grid.hole(picture.top, picture.left, picture.rows, picture.cols);
  draw_lane_labels(grid, key_labels(lanes), {44, 0}, picture);
  EXPECT_EQ(grid.row_text(3).substr(91), " 1 a");
  EXPECT_EQ(grid.row_text(9).substr(91), " 2 F11 1") << "the place by its number where \"1st\" has no room";
  EXPECT_EQ(grid.row_text(16).substr(91), " 3 \xC3\xA9") << "\xC3\xA9 as typed";
  EXPECT_EQ(grid.row_text(23).substr(91), " 4 Up 12");
  // The palette's first colours, each number in the ink that reads on it.
  EXPECT_EQ(grid.at(3, 91).style.bg, 0xE69F00u);
  EXPECT_EQ(grid.at(9, 91).style.bg, 0x56B4E9u);
  // Column 94 is the key after " 2 ", in the strong style; column 98 is the place.
  EXPECT_EQ(grid.at(9, 94).style, kStrongStyle);
  EXPECT_EQ(grid.at(9, 98).style, kHeadingStyle) << "the place in yellow";
}

TEST(LaneLabels, NeedSpareColumns) {
  // 4:3 exactly: the picture takes every column.
  CellGrid grid(80, 30);
  draw_lane_labels(grid, key_labels({{"a", 0}}), {44, 0}, half_block_layout(80, 30));
  // With no spare column the labels draw nothing, so every row stays empty.
  for (int row = 0; row < 30; ++row) EXPECT_EQ(grid.row_text(row), "");
}

TEST(Podium, TopThreeTableFactsAndSavedPaths) {
  PartyView view = lobby_view();
  view.stage = PartyStage::Podium;
  view.races = 3;
  // Four podium entries, each with a name, a colour and points; the fourth is still listed, as
  // "4th".
  view.podium = {{1, "Ana", 0xE69F00, 28},
                 {2, "\xCE\x96\xCF\x89\xCE\xAE", 0x56B4E9, 24},
                 {3, "Bo", 0x009E73, 20},
                 {4, "Cy", 0x000000, 3}};
  view.fastest_race = "race 3: 2.104 s";
  view.closest_finish = "race 2: 0.004 s between Ana and Bo";
  view.saved_to = {"races.csv", "race-3.png"};
  view.prompt = "Esc: quit";
  CellGrid grid(100, 30);
  draw_podium(grid, view);
  EXPECT_NE(row_of(grid, "after 3 races"), -1);
  const int ana = row_of(grid, "Ana");
  ASSERT_NE(ana, -1);
  EXPECT_NE(grid.row_text(ana).find("1st"), std::string::npos);
  EXPECT_NE(grid.row_text(ana).find("28 points"), std::string::npos);
  EXPECT_LT(ana, row_of(grid, "\xCE\x96\xCF\x89\xCE\xAE"));
  EXPECT_NE(row_of(grid, "4th"), -1);
  EXPECT_NE(row_of(grid, "Fastest race: race 3: 2.104 s"), -1);
  EXPECT_NE(row_of(grid, "Closest finish: race 2: 0.004 s between Ana and Bo"), -1);
  EXPECT_NE(row_of(grid, "Saved: race-3.png"), -1);
  // The prompt takes the last of the 30 rows, alone.
  EXPECT_EQ(grid.row_text(29), "Esc: quit");
}

// One choose_scene input per case: stage, party flag, graphics flag, whether a still picture and a
// prompt are set, winner_ms, and the scene expected.
struct SceneCase {
  const char* name;
  PartyStage stage;
  bool party;
  bool graphics;
  bool picture;
  bool prompt;
  int64_t winner_ms;
  Scene scene;
};

class Scenes : public testing::TestWithParam<SceneCase> {};

TEST_P(Scenes, EachStageShowsItsScene) {
  const SceneCase& c = GetParam();
  PartyView view;
  view.stage = c.stage;
  view.party = c.party;
  // The picture and prompt are set only when a case asks, so their absence is part of what
  // choose_scene sees.
  if (c.picture) view.picture = std::make_shared<StillFrame>();
  if (c.prompt) view.prompt = "Enter: race again    Esc: quit";
  EXPECT_EQ(choose_scene(view, c.graphics, c.winner_ms), c.scene);
}

// Outside a party, graphics give the picture, a prompt the text, and neither the stream. A Winner
// stage at 100 ms keeps the winner scene, and at 3000 ms shows the text results.
INSTANTIATE_TEST_SUITE_P(
    Stages, Scenes,
    testing::Values(SceneCase{"PlainQuestions", PartyStage::Off, false, false, false, false, 0, Scene::Stream},
                    SceneCase{"PlainRace", PartyStage::Off, false, true, false, false, 0, Scene::Picture},
                    SceneCase{"PlainResults", PartyStage::Off, false, false, false, true, 0, Scene::Text},
                    SceneCase{"Lobby", PartyStage::Lobby, true, false, false, false, 0, Scene::Lobby},
                    SceneCase{"Setup", PartyStage::Setup, true, false, false, false, 0, Scene::Text},
                    SceneCase{"Countdown", PartyStage::Countdown, true, true, false, false, 0, Scene::Picture},
                    SceneCase{"Winner", PartyStage::Winner, true, false, true, false, 100, Scene::Winner},
                    SceneCase{"WinnerThenResults", PartyStage::Winner, true, false, true, false, 3000, Scene::Text},
                    SceneCase{"Replay", PartyStage::Replay, true, false, true, false, 0, Scene::Replay},
                    SceneCase{"Results", PartyStage::Results, true, false, false, true, 0, Scene::Text},
                    SceneCase{"Podium", PartyStage::Podium, true, false, false, false, 0, Scene::Podium}),
    [](const testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

}  // namespace
}  // namespace frontend::terminal
