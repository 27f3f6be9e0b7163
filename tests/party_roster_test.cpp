// The lobby's roster, names and palette: who is who before the game is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "frontend/party/lobby.h"
#include "frontend/party/player_names.h"
#include "frontend/party/player_palette.h"
#include "frontend/party/roster.h"
#include "frontend/party/setup_answers.h"

namespace {

using party::Guest;
using party::Origin;
using party::PartyKey;
using party::Roster;
using Press = Roster::Press;

// Each PartyKey is a byte plus a flag for extended keys. kH and kUp share the byte 48h and differ
// only in the flag, so the roster tests use them to show a clash that the game cannot tell apart.
constexpr PartyKey kA{'a', false};
constexpr PartyKey kL{'l', false};
constexpr PartyKey kSpace{' ', false};
constexpr PartyKey kF11{0x85, true};
constexpr PartyKey kH{'H', false};  // 48h: the byte of Up's scan code
constexpr PartyKey kUp{0x48, true};

// Collects the shown names in roster order, so a single comparison checks both the order and the
// default "Player N" names.
std::vector<std::string> names(const Roster& roster) {
  std::vector<std::string> out;
  for (const Guest& g : roster.guests()) out.push_back(g.name);
  return out;
}

// Pressing a key that has not joined appends a guest, and pressing a joined key removes that
// guest. When kA leaves, kL and kF11 move up to positions 0 and 1.
TEST(PartyRoster, GuestsJoinInOrderAndASecondPressLeaves) {
  Roster roster;
  EXPECT_EQ(roster.press(kA, Origin::Keyboard), Press::Joined);
  EXPECT_EQ(roster.press(kL, Origin::Keyboard), Press::Joined);
  EXPECT_EQ(roster.press(kF11, Origin::Keyboard), Press::Joined);
  EXPECT_EQ(names(roster), (std::vector<std::string>{"Player 1", "Player 2", "Player 3"}));

  EXPECT_EQ(roster.press(kA, Origin::Keyboard), Press::Left);
  // Numbers follow the order; the unnamed take their new number's name.
  EXPECT_EQ(names(roster), (std::vector<std::string>{"Player 1", "Player 2"}));
  EXPECT_EQ(roster.guests()[0].key, kL);
  EXPECT_EQ(roster.guests()[1].key, kF11);
}

// Ids and colours are fixed when a guest joins, while positions and default names shift. The
// checks below take it that l, the second to join, had colour 1 and id 2.
TEST(PartyRoster, IdsAndColoursStayWithTheGuestWhenOthersLeave) {
  Roster roster;
  roster.press(kA, Origin::Keyboard);
  roster.press(kL, Origin::Keyboard);
  roster.press(kSpace, Origin::Keyboard);
  const Guest space = roster.guests()[2];
  roster.press(kL, Origin::Keyboard);
  ASSERT_EQ(roster.size(), 2u);
  EXPECT_EQ(roster.guests()[1].id, space.id);
  EXPECT_EQ(roster.guests()[1].colour, space.colour);
  // A newcomer takes the colour that was freed, and a new id.
  roster.press(kF11, Origin::Keyboard);
  // a still holds colour 0 and space holds colour 2, so the freed colour 1 is the one handed to
  // the newcomer.
  EXPECT_EQ(roster.guests()[2].colour, 1);
  std::set<int> ids;
  for (const Guest& g : roster.guests()) ids.insert(g.id);
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_FALSE(ids.count(2)) << "the guest who left keeps their id to themselves";
}

// The rows run in order against one roster. Reserved keys are the ones the lobby tests below use
// for its own controls. Taken means the byte is already another guest's key as the game reads it.
// The last row works only because kUp is still joined at that point.
TEST(PartyRoster, KeysTheGameOrTheLobbyCannotGiveAPlayer) {
  struct Row {
    const char* what;
    PartyKey key;
    Press expected;
  };
  const Row rows[] = {
      {"Esc", {27, false}, Press::Reserved}, {"Enter", {13, false}, Press::Reserved},
      {"Tab", {9, false}, Press::Reserved},  {"Shift+Tab", {0x0F, true}, Press::Reserved},
      {"F2", {0x3C, true}, Press::Reserved}, {"H after Up", kH, Press::Taken},
      {"Up again leaves", kUp, Press::Left},
  };
  Roster roster;
  ASSERT_EQ(roster.press(kUp, Origin::Keyboard), Press::Joined);
  for (const Row& row : rows) EXPECT_EQ(roster.press(row.key, Origin::Keyboard), row.expected) << row.what;
}

// 'a' + i for i below twenty gives 'a' to 't', so 'z' is a fresh key and can be refused only
// because the roster is full.
TEST(PartyRoster, TwentyAtMost) {
  Roster roster;
  for (int i = 0; i < party::kMaxGuests; ++i) {
    ASSERT_EQ(roster.press({static_cast<uint8_t>('a' + i), false}, Origin::Keyboard), Press::Joined);
  }
  EXPECT_EQ(roster.press({'z', false}, Origin::Keyboard), Press::Full);
  std::set<int> colours;
  for (const Guest& g : roster.guests()) colours.insert(g.colour);
  EXPECT_EQ(colours.size(), 20u) << "twenty guests, twenty colours";
}

// A phone guest is known by its token, not its key. Coming back with the same token restores the
// id and the name but takes the new buzzer as the key. It lands at index 1, after kA, which joined
// in between.
TEST(PartyRoster, APhoneThatComesBackIsTheSameGuest) {
  Roster roster;
  const PartyKey buzzer1{0xB0, true};
  const PartyKey buzzer2{0xB1, true};
  roster.press(buzzer1, Origin::Phone, "token-zoe");
  roster.rename(0, "Zoé");
  const Guest zoe = roster.guests()[0];
  roster.press(buzzer1, Origin::Phone, "token-zoe");  // leaves
  roster.press(kA, Origin::Keyboard);
  roster.press(buzzer2, Origin::Phone, "token-zoe");  // back, on another buzzer
  ASSERT_EQ(roster.size(), 2u);
  EXPECT_EQ(roster.guests()[1].id, zoe.id);
  EXPECT_EQ(roster.guests()[1].name, "Zoé");
  EXPECT_EQ(roster.guests()[1].key, buzzer2);
}

// preset_name names a key before it joins. rename cleans the text the way clean_name does. A name
// that cleans to nothing brings the default back, and an index past the end returns false.
TEST(PartyRoster, PresetAndHostNames) {
  Roster roster;
  roster.preset_name(kL, "Luís");
  roster.press(kA, Origin::Keyboard);
  roster.press(kL, Origin::Keyboard);
  EXPECT_EQ(names(roster), (std::vector<std::string>{"Player 1", "Luís"}));
  EXPECT_TRUE(roster.rename(0, "  Ana  "));
  EXPECT_TRUE(roster.rename(1, "\x1b[2J"));  // nothing showable but "[2J"
  EXPECT_EQ(names(roster), (std::vector<std::string>{"Ana", "[2J"}));
  EXPECT_TRUE(roster.rename(0, "\x07"));
  EXPECT_EQ(roster.guests()[0].name, "Player 1") << "an empty name gives the default back";
  EXPECT_FALSE(roster.rename(5, "nobody"));
}

// The rows show that letters from any script are kept, runs of spaces are squeezed and trimmed,
// and control, direction and zero-width characters are dropped. Invalid, overlong or surrogate
// UTF-8 is dropped too. Names are cut to sixteen characters, not bytes: eighteen É become sixteen.
// "fifteen chars A B" cut to sixteen is "fifteen chars A " and then loses its trailing space.
TEST(PartyNames, Cleaning) {
  struct Row {
    const char* raw;
    const char* clean;
  };
  const Row rows[] = {
      {"Zoé", "Zoé"},
      {"Ωμέγα", "Ωμέγα"},
      {"Жанна", "Жанна"},
      {"  Bo   Li  ", "Bo Li"},
      {"a\tb\nc", "abc"},
      {"\x1b]0;pwned\x07", "]0;pwned"},
      {"left\u202Eright", "leftright"},
      {"\u200Bzero\uFEFF", "zero"},
      {"bad\xC3(utf8\xFF", "bad(utf8"},
      {"over\xC0\xAFlong", "overlong"},
      {"surrogate\xED\xA0\x80", "surrogate"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
      {"ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ"},
      {"fifteen chars A B", "fifteen chars A"},
      {"", ""},
      {"\x01\x02", ""},
  };
  for (const Row& row : rows) {
    const std::string clean = party::clean_name(row.raw);
    EXPECT_EQ(clean, row.clean) << row.raw;
    // name_length counts characters, so this limit also holds for the multibyte rows.
    EXPECT_LE(party::name_length(clean), party::kMaxNameLength);
  }
}

// Pairs are key=name separated by commas, and spaces around either side are trimmed, as " F11 =
// Zé" shows. The key stays as its text. A pair without '=' or with an empty key fails the whole
// list and fills error.
TEST(PartyNames, CommandLineNames) {
  std::string error;
  const auto names = party::parse_names("a=Ana,l=Luís,Space=Bo, F11 = Zé", error);
  ASSERT_TRUE(names) << error;
  ASSERT_EQ(names->size(), 4u);
  EXPECT_EQ((*names)[1].key, "l");
  EXPECT_EQ((*names)[1].name, "Luís");
  EXPECT_EQ((*names)[3].key, "F11");
  EXPECT_EQ((*names)[3].name, "Zé");

  for (const char* bad : {"a", "=Ana", "a=Ana,Bo"}) {
    error.clear();
    EXPECT_FALSE(party::parse_names(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// channel turns each 0-255 sRGB byte back into linear light, and luminance weights the three
// channels. The contrast ratio adds 0.05 to each side: white on black gives 1.05 / 0.05 = 21.
TEST(PartyPalette, TwentyDistinctColoursAndReadableText) {
  std::set<std::string> seen;
  for (int i = 0; i < party::kPaletteSize; ++i) {
    const party::Colour c = party::palette_colour(i);
    seen.insert(party::hex(c));
    // The text on a card must stand out from it: at least 4.5 : 1 in
    // contrast, as for ordinary text on the web.
    const auto luminance = [](party::Colour x) {
      const auto channel = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * channel(x.r) + 0.7152 * channel(x.g) + 0.0722 * channel(x.b);
    };
    const double a = luminance(c), b = luminance(party::text_colour_on(c));
    const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    EXPECT_GE(contrast, 4.5) << party::hex(c);
  }
  EXPECT_EQ(seen.size(), 20u);
  // Indices wrap around the twenty colours, so index 20 gives the same colour as index 0.
  EXPECT_EQ(party::hex(party::palette_colour(20)), party::hex(party::palette_colour(0)));
}

// From the expected list: 'n', then the guest count typed digit by digit ("12" becomes '1', '2'),
// then Enter, then each guest's key in roster order, and a closing key. The bool chooses 'o'
// instead of 'n' for that closing key, as the empty call shows.
TEST(PartySetupAnswers, TheKeysAHostWouldType) {
  Roster roster;
  roster.press(kA, Origin::Keyboard);
  roster.press(kF11, Origin::Keyboard);
  for (int i = 0; i < 10; ++i) roster.press({static_cast<uint8_t>('0' + i), false}, Origin::Keyboard);
  const std::vector<PartyKey> keys = party::setup_answers(roster.guests(), false);
  const std::vector<PartyKey> expected = {{'n', false}, {'1', false}, {'2', false}, {13, false},  kA,
                                          kF11,         {'0', false}, {'1', false}, {'2', false}, {'3', false},
                                          {'4', false}, {'5', false}, {'6', false}, {'7', false}, {'8', false},
                                          {'9', false}, {'n', false}};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(party::setup_answers({}, true),
            (std::vector<PartyKey>{{'n', false}, {'0', false}, {13, false}, {'o', false}}));
}

}  // namespace

namespace {

using party::Lobby;
using Outcome = Lobby::Outcome;

constexpr PartyKey kEnter{13, false};
constexpr PartyKey kEsc{27, false};
constexpr PartyKey kTab{9, false};
constexpr PartyKey kShiftTab{0x0F, true};
constexpr PartyKey kF2{0x3C, true};
constexpr PartyKey kBackspace{8, false};

// Builds a plain, non-extended key from a character, for typing names and joining letters.
PartyKey ch(char c) { return {static_cast<uint8_t>(c), false}; }

// Enter with nobody joined gives Empty rather than Start. The first Tab selects card 0 and the
// second selects card 1.
TEST(PartyLobby, JoinChooseRenameStart) {
  Roster roster;
  Lobby lobby(roster);
  EXPECT_EQ(lobby.key(kEnter), Outcome::Empty);
  EXPECT_EQ(lobby.key(kA), Outcome::Joined);
  EXPECT_EQ(lobby.key(kL), Outcome::Joined);
  EXPECT_EQ(lobby.key(kTab), Outcome::Selected);
  EXPECT_EQ(lobby.key(kTab), Outcome::Selected);
  EXPECT_EQ(lobby.selected(), 1u);
  EXPECT_EQ(lobby.key(kShiftTab), Outcome::Selected);
  EXPECT_EQ(lobby.selected(), 0u);

  // While renaming, the players' keys are letters of the name.
  EXPECT_EQ(lobby.key(kF2), Outcome::Editing);
  // Backspace removes the x, and the byte 0x82 is decoded through the console code page, so the
  // name ends as "Ané".
  for (const char c : std::string("Anx")) EXPECT_EQ(lobby.key(ch(c)), Outcome::Editing);
  EXPECT_EQ(lobby.key(kBackspace), Outcome::Editing);
  EXPECT_EQ(lobby.key({0x82, false}), Outcome::Editing);  // é in the console's code page
  EXPECT_EQ(lobby.editing(), "Ané");
  EXPECT_EQ(lobby.key(kEnter), Outcome::Renamed);
  EXPECT_EQ(roster.guests()[0].name, "Ané");
  EXPECT_EQ(roster.size(), 2u) << "typing a name joined nobody";

  // Esc in a rename gives the old name back; outside one it quits.
  lobby.key(kF2);
  lobby.key(ch('Z'));
  EXPECT_EQ(lobby.key(kEsc), Outcome::Renamed);
  EXPECT_EQ(roster.guests()[0].name, "Ané");
  EXPECT_EQ(lobby.key(kEnter), Outcome::Start);
  EXPECT_EQ(lobby.key(kEsc), Outcome::Quit);
}

// The refusal names the clashing player by number. The loop starts at 1 because kUp already fills
// the first of the twenty places.
TEST(PartyLobby, RefusalsSayWhy) {
  Roster roster;
  Lobby lobby(roster);
  lobby.key(kUp);
  EXPECT_EQ(lobby.key(kH), Outcome::Refused);
  EXPECT_EQ(lobby.refusal(), "H is the same key as Player 1's to the game");
  for (int i = 1; i < party::kMaxGuests; ++i) lobby.key(ch(static_cast<char>('a' + i)));
  EXPECT_EQ(lobby.key(ch('z')), Outcome::Refused);
  EXPECT_EQ(lobby.refusal(), "The party is full: twenty players at most");
}

// Thirty presses stop at kMaxNameLength, and the space pressed after that is not kept either.
TEST(PartyLobby, ANameStopsAtItsLength) {
  Roster roster;
  Lobby lobby(roster);
  lobby.key(kA);
  lobby.key(kTab);
  lobby.key(kF2);
  for (int i = 0; i < 30; ++i) lobby.key(ch('x'));
  lobby.key(ch(' '));
  lobby.key(kEnter);
  EXPECT_EQ(roster.guests()[0].name, std::string(party::kMaxNameLength, 'x'));
}

// Shift+Tab with no selection picks the last card. When that guest leaves, the selection is
// cleared, so F2 has nothing to rename.
TEST(PartyLobby, TheChoiceLeavesWithItsGuest) {
  Roster roster;
  Lobby lobby(roster);
  lobby.key(kA);
  lobby.key(kL);
  lobby.key(kShiftTab);  // the last card
  EXPECT_EQ(lobby.key(kL), Outcome::Left);
  EXPECT_FALSE(lobby.selected());
  EXPECT_EQ(lobby.key(kF2), Outcome::Nothing);
}

}  // namespace
