// The party's record as the page's script reads it: valid JSON whatever the
// names hold, every field the page draws from, and the pictures apart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "frontend/web/party_json.h"
#include "frontend/web/still_picture.h"

namespace frontend::web {
namespace {

using nlohmann::json;

// The id is ten times the number, so the two always differ and a test reading "number" cannot be
// passing on the id by chance.
PartyPlayer player(int number, std::string name, uint32_t rgb, std::string key) {
  PartyPlayer p;
  p.id = number * 10;
  p.number = number;
  p.name = std::move(name);
  p.named = true;
  p.rgb = rgb;
  p.key_label = std::move(key);
  return p;
}

// The names include accented Latin and Cyrillic, so json::parse can only succeed if the UTF-8
// survives, and the third player is marked as coming from a pad.
TEST(PartyJson, LobbyWithEveryKindOfPlayer) {
  PartyView view;
  view.stage = PartyStage::Lobby;
  view.party = true;
  view.players = {player(1, "Zoé", 0xE69F00, "a"), player(2, "Ёжик", 0x56B4E9, "Space"),
                  player(3, "Pad 1", 0x009E73, "Buzzer1")};
  view.players[2].origin = PlayerOrigin::Pad;
  view.selected = 1;
  view.editing = "Ёж";
  view.notice = "Esc is the race's stop key";
  // The second argument is a picture serial. This view has no picture, so "picture" comes out as 0
  // rather than 7, as the streamed message on that check says.
  const json got = json::parse(party_view_json(view, 7));
  EXPECT_EQ(got["stage"], "lobby");
  EXPECT_EQ(got["party"], true);
  ASSERT_EQ(got["players"].size(), 3u);
  EXPECT_EQ(got["players"][0]["name"], "Zoé");
  EXPECT_EQ(got["players"][0]["colour"], "#E69F00");
  EXPECT_EQ(got["players"][1]["name"], "Ёжик");
  EXPECT_EQ(got["players"][1]["key"], "Space");
  EXPECT_EQ(got["players"][2]["origin"], "pad");
  EXPECT_EQ(got["players"][2]["number"], 3);
  // A player with no finish still has the key, holding null rather than 0 or nothing.
  EXPECT_EQ(got["players"][0]["finishMs"], nullptr);
  EXPECT_EQ(got["selected"], 1);
  EXPECT_EQ(got["editing"], "Ёж");
  EXPECT_EQ(got["notice"], "Esc is the race's stop key");
  EXPECT_EQ(got["winner"], nullptr);
  EXPECT_EQ(got["picture"], 0) << "no picture: no serial";
  EXPECT_EQ(got["replayHits"], json::array()) << "no replay: no hits";
}

// Fills every field the results and podium screens draw from. With a picture set, the serial 7
// passed in appears as "picture".
TEST(PartyJson, ResultsWithWinnerPictureAndPodium) {
  PartyView view;
  view.stage = PartyStage::Results;
  view.race_number = 3;
  view.players = {player(1, "Ana", 0x000000, "a")};
  view.players[0].place = 1;
  view.players[0].finish_ms = 2104;
  view.players[0].points = 5;
  view.players[0].standing = 1;
  view.winner = 0;
  view.picture = std::make_shared<StillFrame>();
  view.replay_clock_ms = 0;
  view.replay_hits = {4, 0};
  view.photo_finish = {"Photo finish, race 3, 5 hits:", "  1. Ana (a)   2.104 s"};
  view.standings = {"Standings after 3 races:"};
  view.prompt = "Enter: race again    L: lobby    Esc: quit";
  // The podium entry carries its own colour: 0x0072B2 comes out as "#0072B2" although the player's
  // rgb is 0, so the podium does not take its colour from the player list.
  view.podium = {{1, "Ana", 0x0072B2, 12}};
  view.races = 3;
  view.fastest_race = "race 3: 2.104 s";
  view.saved_to = {"races.csv"};
  const json got = json::parse(party_view_json(view, 7));
  EXPECT_EQ(got["race"], 3);
  EXPECT_EQ(got["players"][0]["finishMs"], 2104);
  EXPECT_EQ(got["players"][0]["place"], 1);
  EXPECT_EQ(got["players"][0]["points"], 5);
  EXPECT_EQ(got["winner"], 0);
  EXPECT_EQ(got["picture"], 7);
  EXPECT_EQ(got["replayClockMs"], 0);
  EXPECT_EQ(got["replayHits"], json::array({4, 0}));
  EXPECT_EQ(got["photoFinish"][1], "  1. Ana (a)   2.104 s");
  EXPECT_EQ(got["standings"][0], "Standings after 3 races:");
  EXPECT_EQ(got["prompt"], "Enter: race again    L: lobby    Esc: quit");
  EXPECT_EQ(got["podium"][0]["colour"], "#0072B2");
  EXPECT_EQ(got["podium"][0]["points"], 12);
  EXPECT_EQ(got["fastestRace"], "race 3: 2.104 s");
  EXPECT_EQ(got["savedTo"][0], "races.csv");
}

// Every PartyStage value in this table must map to its lower-case word. A view with only its stage
// set must still give parseable JSON.
TEST(PartyJson, EveryStageHasItsWord) {
  const std::pair<PartyStage, const char*> stages[] = {
      {PartyStage::Off, "off"},         {PartyStage::Lobby, "lobby"},
      {PartyStage::Setup, "setup"},     {PartyStage::Countdown, "countdown"},
      {PartyStage::Race, "race"},       {PartyStage::Winner, "winner"},
      {PartyStage::Results, "results"}, {PartyStage::Replay, "replay"},
      {PartyStage::Podium, "podium"},
  };
  for (const auto& [stage, word] : stages) {
    PartyView view;
    view.stage = stage;
    EXPECT_EQ(json::parse(party_view_json(view, 1))["stage"], word);
  }
}

TEST(PartyJson, StringsAreEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"line\nend", "\"line\\nend\""},
      {std::string("nul\0x", 5), "\"nul\\u0000x\""},
      {"\x1b[2J", "\"\\u001b[2J\""},
      {"Zoé", "\"Zoé\""},
  };
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(json_string(text), want);
    // The escaped text must also parse back to the exact original bytes, embedded NUL included.
    EXPECT_EQ(json::parse(json_string(text)), text);
  }
}

// Compares the whole object, so any extra or missing key fails. nlohmann object comparison ignores
// key order.
TEST(RaceJson, TheRunnersGeometryAndEachPlayersHitsAndPlace) {
  RaceView view;
  view.phase = RacePhase::Race;
  view.distance = 50;
  view.runner_width = 32;
  view.runner_height = 48;
  view.lane_overlap = 24;
  // Only hits and place appear per player, so the first two values of each PlayerView must not be
  // written out.
  view.players = {PlayerView{'a', std::nullopt, 50, 1}, PlayerView{'l', false, 12, 0}};
  const json got = json::parse(race_view_json(view));
  EXPECT_EQ(got, json::parse(R"({"phase":"race","distance":50,"runnerWidth":32,"runnerHeight":48,"laneOverlap":24,
                                 "players":[{"hits":50,"place":1},{"hits":12,"place":0}]})"));
}

// A runner's label is "name (key)" when a name is set and the key alone otherwise. A runner
// without a colour gets palette_colour of its index, here 1 for the second runner. An unplaced
// runner has place 0 and finishMs null.
TEST(RaceRecordJson, EachRunnersHitsColourAndFinish) {
  party::RaceRecord race;
  race.distance = 2;
  party::RunnerRecord ana;
  ana.key = "a";
  ana.name = "Ana";
  ana.colour = party::Colour{0x12, 0x34, 0x56};
  ana.hits_ms = {120, 250};
  ana.finish_ms = 250;
  ana.place = 1;
  party::RunnerRecord l;
  l.key = "l";
  l.hits_ms = {300};
  race.runners = {ana, l};
  const json got = json::parse(race_record_json(race, 4));
  EXPECT_EQ(got["race"], 4);
  EXPECT_EQ(got["distance"], 2);
  ASSERT_EQ(got["runners"].size(), 2u);
  EXPECT_EQ(got["runners"][0]["label"], "Ana (a)");
  EXPECT_EQ(got["runners"][0]["colour"], "#123456");
  EXPECT_EQ(got["runners"][0]["hitsMs"], json::parse("[120, 250]"));
  EXPECT_EQ(got["runners"][0]["finishMs"], 250);
  EXPECT_EQ(got["runners"][1]["label"], "l");
  EXPECT_EQ(got["runners"][1]["colour"], party::hex(party::palette_colour(1)));
  EXPECT_EQ(got["runners"][1]["finishMs"], nullptr);
  EXPECT_EQ(got["runners"][1]["place"], 0);
}

TEST(StillPicture, IndicesThroughTheColourTable) {
  StillFrame frame;
  frame.pixels.assign(320 * 200, 0);
  // Offset 321 is y * 320 + x with y = 1 and x = 1, so its RGBA starts at byte 321 * 4.
  frame.pixels[321] = 5;  // x 1, y 1
  frame.dac[5 * 3] = 63;
  frame.dac[5 * 3 + 2] = 21;
  const std::vector<uint8_t> rgba = still_rgba(frame);
  ASSERT_EQ(rgba.size(), 320u * 200u * 4u);
  const uint8_t* p = &rgba[321 * 4];
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[2], 85);
  EXPECT_EQ(p[3], 255);
  EXPECT_EQ(rgba[0], 0);
  EXPECT_EQ(rgba[3], 255);
}

}  // namespace
}  // namespace frontend::web
