// What each phone is told of the game: its player's stage, words and colours.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "frontend/buzzers/phone_follow.h"

namespace {

using frontend::PartyPlayer;
using frontend::PartyStage;
using frontend::PartyView;
using frontend::PlayerOrigin;
using frontend::PlayerView;
using frontend::RacePhase;
using frontend::RaceView;
using frontend::buzzers::phone_states;
using frontend::buzzers::PhoneStates;
using nlohmann::json;

// The buzzer codes of the Buzzer1 and Buzzer4 labels used in party_of_two, as buzzer_of_label maps
// them below.
constexpr uint8_t kZoe = 0xB0;
constexpr uint8_t kYozhik = 0xB3;

// Race 2 of a party with two phone players and one keyboard player. Only Zoé has results (place 2,
// 3210 ms, 5 points, standing 1), which the results, winner and podium rows expect.
PartyView party_of_two(PartyStage stage) {
  PartyView view;
  view.party = true;
  view.stage = stage;
  view.race_number = 2;
  PartyPlayer zoe{1, 1, "Zoé", true, 0x56B4E9, "Buzzer1", PlayerOrigin::Phone};
  zoe.place = 2;
  zoe.finish_ms = 3210;
  zoe.points = 5;
  zoe.standing = 1;
  PartyPlayer yozhik{2, 2, "Ёжик", true, 0x0072B2, "Buzzer4", PlayerOrigin::Phone};
  PartyPlayer keys{3, 3, "Ana", true, 0xE69F00, "a", PlayerOrigin::Keyboard};
  view.players = {zoe, yozhik, keys};
  return view;
}

// Places are given per buzzer; 0 means not finished yet, shown as "Hammer!" during the race. The
// third entry is the keyboard's 'a', which is not a buzzer code.
RaceView race_with_places(int zoe, int yozhik) {
  RaceView race;
  race.phase = RacePhase::Race;
  race.players = {PlayerView{kZoe, true, 3, zoe}, PlayerView{kYozhik, true, 3, yozhik}, PlayerView{'a', false, 1, 0}};
  return race;
}

struct StageRow {
  const char* name;
  PartyStage stage;
  int countdown;
  std::string big;
  std::string line;
};

// Countdown 0 shows "GO!". finish_ms 3210 appears as "3.21 s". The results line holds two lines,
// split by a newline.
const StageRow kStageRows[] = {
    {"lobby", PartyStage::Lobby, 0, "1", "Waiting for the host"},
    {"setup", PartyStage::Setup, 0, "1", "You are player 1"},
    {"countdown_3", PartyStage::Countdown, 3, "3", "Get ready"},
    {"countdown_go", PartyStage::Countdown, 0, "GO!", "Get ready"},
    {"race", PartyStage::Race, 0, "Hammer!", "Player 1"},
    {"results", PartyStage::Results, 0, "2nd", "Race 2: 2nd in 3.21 s\n5 points, 1st overall"},
    {"winner", PartyStage::Winner, 0, "2nd", "Race 2: 2nd in 3.21 s\n5 points, 1st overall"},
    {"podium", PartyStage::Podium, 0, "1st", "Final place: 1st with 5 points"},
};

class PhoneStageTable : public testing::TestWithParam<StageRow> {};

// Outside the Race stage the race is put back to its Setup phase. The two players' colours are
// expected to get different ink, black for Zoé and white for Ёжик.
TEST_P(PhoneStageTable, APlayersPhoneShowsItsStage) {
  PartyView view = party_of_two(GetParam().stage);
  view.countdown = GetParam().countdown;
  RaceView race = race_with_places(0, 0);
  if (GetParam().stage != PartyStage::Race) race.phase = RacePhase::Setup;
  const PhoneStates states = phone_states(view, race);
  // States are keyed by buzzer code, so the keyboard's player gets no entry.
  ASSERT_EQ(states.players.size(), 2u) << "the keyboard's player has no phone";
  const json zoe = json::parse(states.players.at(kZoe));
  EXPECT_EQ(zoe["t"], "state");
  EXPECT_EQ(zoe["joined"], true);
  EXPECT_EQ(zoe["name"], "Zoé");
  EXPECT_EQ(zoe["number"], 1);
  EXPECT_EQ(zoe["colour"], "#56B4E9");
  EXPECT_EQ(zoe["ink"], "#000000");
  EXPECT_EQ(zoe["big"], GetParam().big);
  EXPECT_EQ(zoe["line"], GetParam().line);
  EXPECT_EQ(json::parse(states.players.at(kYozhik))["ink"], "#FFFFFF");
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneStageTable, testing::ValuesIn(kStageRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhoneStates, AFinisherSeesItsPlaceWhileTheRaceRuns) {
  const PhoneStates states = phone_states(party_of_two(PartyStage::Race), race_with_places(0, 1));
  EXPECT_EQ(json::parse(states.players.at(kYozhik))["big"], "1st");
  EXPECT_EQ(json::parse(states.players.at(kYozhik))["line"], "You finished 1st");
  EXPECT_EQ(json::parse(states.players.at(kZoe))["big"], "Hammer!");
}

// others is the one message for phones not in the party. Resizing to twenty players makes the
// party full. Once a race is on, such a phone is told it is not joined and must wait for the next
// lobby.
TEST(PhoneStates, APhoneNotInThePartyIsAskedToJoinInTheLobbyOnly) {
  EXPECT_EQ(json::parse(phone_states(party_of_two(PartyStage::Lobby), {}).others)["line"], "Type your name and join");
  PartyView full = party_of_two(PartyStage::Lobby);
  full.players.resize(20);
  EXPECT_EQ(json::parse(phone_states(full, {}).others)["line"], "The party is full: twenty players at most");
  const json racing = json::parse(phone_states(party_of_two(PartyStage::Race), {}).others);
  EXPECT_EQ(racing["joined"], false);
  EXPECT_EQ(racing["line"], "A race is on: you join at the next lobby");
}

// With no party, numbers and colours follow each buzzer's place in the race's player list, so
// Ёжik's second entry gets number 2 and the palette's second colour. No one is told anything
// before the race begins.
TEST(PhoneStates, OutsideAPartyTheRacesBuzzersInThePalettesColoursByLane) {
  PartyView plain;
  RaceView race = race_with_places(0, 2);
  const PhoneStates states = phone_states(plain, race);
  EXPECT_TRUE(states.others.empty());
  const json second = json::parse(states.players.at(kYozhik));
  EXPECT_EQ(second["number"], 2);
  EXPECT_EQ(second["colour"], "#56B4E9");  // the palette's second
  EXPECT_EQ(second["big"], "2nd");
  race.phase = RacePhase::Setup;
  EXPECT_TRUE(phone_states(plain, race).players.empty()) << "no player before the race";
}

// The trailing lone lead byte is replaced by the bytes of U+FFFD, so building the JSON does not
// throw.
TEST(PhoneStates, ANameThatIsNotUtf8IsMendedNotThrown) {
  PartyView view = party_of_two(PartyStage::Lobby);
  view.players[0].name = "Zo\xC3";
  const json zoe = json::parse(phone_states(view, {}).players.at(kZoe));
  EXPECT_EQ(zoe["name"], "Zo\xEF\xBF\xBD");
}

// 11 and 13 take "th" while 21 takes "st". Labels are accepted only from Buzzer1 to Buzzer48, and
// a label with no number, or one that is not a buzzer, gives none.
TEST(PhoneStates, OrdinalsAndLabels) {
  using frontend::buzzers::buzzer_of_label;
  using frontend::buzzers::ordinal;
  EXPECT_EQ(ordinal(1), "1st");
  EXPECT_EQ(ordinal(2), "2nd");
  EXPECT_EQ(ordinal(3), "3rd");
  EXPECT_EQ(ordinal(4), "4th");
  EXPECT_EQ(ordinal(11), "11th");
  EXPECT_EQ(ordinal(13), "13th");
  EXPECT_EQ(ordinal(21), "21st");
  EXPECT_EQ(buzzer_of_label("Buzzer1"), 0xB0);
  EXPECT_EQ(buzzer_of_label("Buzzer48"), 0xDF);
  EXPECT_FALSE(buzzer_of_label("Buzzer49"));
  EXPECT_FALSE(buzzer_of_label("Buzzer"));
  EXPECT_FALSE(buzzer_of_label("F11"));
}

// The sink runs only when the states differ from the last ones sent. A hit changes no phone's
// text, and a further see with the same views sends nothing, so the count stays at 1 until a place
// changes.
TEST(PhoneFollow, SendsOnlyWhatChanged) {
  int sent = 0;
  frontend::buzzers::PhoneFollow follow([&sent](const PhoneStates&) { ++sent; });
  const PartyView view = party_of_two(PartyStage::Race);
  RaceView race = race_with_places(0, 0);
  follow.see_race(view, race);
  race.players[0].hits = 1;  // a hit moves no place
  follow.see_race(view, race);
  follow.see(view, race);
  EXPECT_EQ(sent, 1);
  race.players[0].place = 1;
  follow.see_race(view, race);
  EXPECT_EQ(sent, 2);
}

}  // namespace
