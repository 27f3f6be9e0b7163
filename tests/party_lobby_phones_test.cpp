// Phones in the lobby: a phone's wish (join under a name, leave) and the
// desk through which the phones' server hands it to the lobby's thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/buzzers/phone_desk.h"
#include "frontend/party/lobby.h"
#include "frontend/party/roster.h"
#include "frontend/session/party_lobby.h"
#include "frontend/session/party_players.h"
#include "pc/keyboard.h"

namespace {

using party::Lobby;
using party::PartyKey;
using party::Roster;
using Outcome = Lobby::Outcome;

// Phone keys are the extended codes 0xB0 and 0xB1, the same codes the desk's wake callback pushes
// as extended keys in the run_lobby test. kA is a plain character key.
constexpr PartyKey kPhone1{0xB0, true};
constexpr PartyKey kPhone2{0xB1, true};
constexpr PartyKey kA{'a', false};
// A token names one phone across leaving and coming back; each test gives each phone its own.
const std::string kToken1 = "token-of-phone-one-0001";
const std::string kToken2 = "token-of-phone-two-0002";

TEST(PartyLobbyPhones, JoinUnderANameRenameAndLeave) {
  Roster roster;
  Lobby lobby(roster);
  // phone(key, token, name, in) is one wish; the last argument is true to be in and false to
  // leave.
  EXPECT_EQ(lobby.phone(kPhone1, kToken1, "Zoé", true), Outcome::Joined);
  EXPECT_EQ(lobby.phone(kPhone2, kToken2, "Ёжик", true), Outcome::Joined);
  ASSERT_EQ(roster.size(), 2u);
  EXPECT_EQ(roster.guests()[0].name, "Zoé");
  EXPECT_EQ(roster.guests()[1].name, "Ёжик");
  EXPECT_EQ(roster.guests()[1].origin, party::Origin::Phone);
  EXPECT_EQ(roster.guests()[1].token, kToken2);

  // The same wish again is no change; a new name renames; a press never leaves.
  EXPECT_EQ(lobby.phone(kPhone1, kToken1, "Zoé", true), Outcome::Nothing);
  EXPECT_EQ(lobby.phone(kPhone1, kToken1, "Zoe B", true), Outcome::Renamed);
  EXPECT_EQ(lobby.named(), 0u);
  EXPECT_EQ(roster.guests()[0].name, "Zoe B");

  // The leave removes the guest, so the roster shrinks to one and Ёжик becomes guests()[0]. A
  // second leave from a phone already out gives Nothing.
  EXPECT_EQ(lobby.phone(kPhone1, kToken1, "", false), Outcome::Left);
  EXPECT_EQ(lobby.phone(kPhone1, kToken1, "", false), Outcome::Nothing) << "out already";
  ASSERT_EQ(roster.size(), 1u);
  EXPECT_EQ(roster.guests()[0].name, "Ёжик");
}

// kA joins first, so the phone's guest sits at index 1. It leaves and comes back with the same
// token, gets back its old id, and keeps "Zoé" despite the empty name. The second phone's blank
// name gives the default for the third guest, "Player 3".
TEST(PartyLobbyPhones, AReturningPhoneIsItsOldGuestAndAnEmptyNameIsADefault) {
  Roster roster;
  Lobby lobby(roster);
  lobby.key(kA);
  lobby.phone(kPhone1, kToken1, "Zoé", true);
  const int id = roster.guests()[1].id;
  lobby.phone(kPhone1, kToken1, "", false);
  EXPECT_EQ(lobby.phone(kPhone1, kToken1, "", true), Outcome::Joined);
  EXPECT_EQ(roster.guests()[1].id, id);
  EXPECT_EQ(roster.guests()[1].name, "Zoé") << "an empty name keeps the one it had";
  EXPECT_EQ(lobby.phone(kPhone2, kToken2, "   ", true), Outcome::Joined);
  EXPECT_EQ(roster.guests()[2].name, "Player 3");
}

// The host selects a's card, which is second after Zoé's, and starts renaming it with F2. The
// phone leaving removes the first card, so the selection moves to index 0 and stays on a's card,
// which B and Enter then rename.
TEST(PartyLobbyPhones, APhoneLeavingKeepsTheHostsChoiceOnItsCard) {
  Roster roster;
  Lobby lobby(roster);
  lobby.phone(kPhone1, kToken1, "Zoé", true);
  lobby.key(kA);
  lobby.key({9, false});    // Tab: the first card
  lobby.key({9, false});    // the second, a's
  lobby.key({0x3C, true});  // F2: renaming a's card
  lobby.phone(kPhone1, kToken1, "", false);
  EXPECT_EQ(lobby.selected(), 0u);
  lobby.key({'B', false});
  lobby.key({13, false});
  EXPECT_EQ(roster.guests()[0].name, "B");
}

// Before open(), a wish is only stored and wakes nobody; open() hands back the stored wishes.
// While open, a wish, a link going and a link coming back each wake the lobby once with the
// phone's code, giving three in all. After close() a wish wakes nothing. wish_of(0xB1) is empty
// because that phone made no wish.
TEST(PhoneDesk, WishesWakeTheLobbyOnlyWhileItIsOpen) {
  std::vector<uint8_t> woken;
  frontend::buzzers::PhoneDesk desk([&woken](uint8_t code) { woken.push_back(code); });
  desk.arrived(0xB0, kToken1);
  EXPECT_TRUE(desk.is_phone(0xB0));
  EXPECT_FALSE(desk.is_phone(0xB1));
  EXPECT_TRUE(desk.connected(kToken1));
  desk.wish(0xB0, kToken1, "Zoé", true);
  EXPECT_TRUE(woken.empty()) << "no lobby to wake";

  const auto waiting = desk.open();
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0], (frontend::buzzers::PhoneWish{0xB0, kToken1, "Zoé", true}));
  desk.wish(0xB0, kToken1, "", false);
  EXPECT_EQ(woken, std::vector<uint8_t>{0xB0});
  EXPECT_FALSE(desk.wish_of(0xB0)->in);

  // Its link going and coming wakes the lobby too (its card shows it).
  desk.gone(kToken1);
  EXPECT_FALSE(desk.connected(kToken1));
  desk.arrived(0xB0, kToken1);
  EXPECT_EQ(woken.size(), 3u);
  desk.close();
  desk.wish(0xB0, kToken1, "Zoé", true);
  EXPECT_EQ(woken.size(), 3u);
  EXPECT_FALSE(desk.wish_of(0xB1));
}

// run_lobby first takes the wish waiting on the desk (Joined). Then it reads the queued keys: the
// phone's bare press (Nothing), 'a' (Joined) and Enter (Start). By the time it returns the desk is
// closed, so a later wish queues no key.
TEST(PartyLobbyPhones, TheLobbyTakesWishesMadeBeforeItOpenedAndPhonesPressesJoinNobody) {
  pc::Keyboard keyboard;
  frontend::buzzers::PhoneDesk desk([&keyboard](uint8_t code) { keyboard.push(pc::KeyCode::extended(code)); });
  desk.arrived(0xB0, kToken1);
  desk.arrived(0xB1, kToken2);
  desk.wish(0xB0, kToken1, "Zoé", true);  // during a race: kept for the lobby
  EXPECT_EQ(keyboard.queued(), 0u);
  keyboard.push(pc::KeyCode::extended(0xB1));  // a phone's press, no wish: nobody joins
  keyboard.push(pc::KeyCode::of('a', false));
  keyboard.push(pc::KeyCode::of(13, false));
  Roster roster;
  Lobby lobby(roster);
  std::vector<Outcome> seen;
  const bool start = frontend::run_lobby(
      keyboard, lobby, [&seen](const Lobby&, Outcome o) { seen.push_back(o); }, &desk);
  EXPECT_TRUE(start);
  ASSERT_EQ(roster.size(), 2u);
  EXPECT_EQ(roster.guests()[0].name, "Zoé");
  EXPECT_EQ(roster.guests()[1].key, kA);
  EXPECT_EQ(seen, (std::vector<Outcome>{Outcome::Joined, Outcome::Nothing, Outcome::Joined, Outcome::Start}));
  desk.wish(0xB0, kToken1, "", false);
  EXPECT_EQ(keyboard.queued(), 0u) << "the lobby closed: no key typed into the game";
}

// Cards follow the roster's order: a's keyboard card, then Zoé, then Ёжик. Only phone guests get a
// link state, taken from on_line by token: Zoé's token is not on the line, so her card shows Away.
// mark_phone_links recomputes those states and leaves the keyboard card at None.
TEST(PartyLobbyPhones, ThePlayersCardsSayWhetherAPhoneIsOnTheLine) {
  Roster roster;
  Lobby lobby(roster);
  lobby.key(kA);
  lobby.phone(kPhone1, kToken1, "Zoé", true);
  lobby.phone(kPhone2, kToken2, "Ёжик", true);
  const auto on_line = [](const std::string& token) { return token == kToken2; };
  std::vector<frontend::PartyPlayer> players = frontend::roster_players(roster, on_line);
  ASSERT_EQ(players.size(), 3u);
  EXPECT_EQ(players[0].phone, frontend::PhoneLink::None);
  EXPECT_EQ(players[1].phone, frontend::PhoneLink::Away);
  EXPECT_EQ(players[1].origin, frontend::PlayerOrigin::Phone);
  EXPECT_EQ(players[1].key_label, "Buzzer1");
  EXPECT_EQ(players[2].phone, frontend::PhoneLink::Connected);

  frontend::mark_phone_links(players, roster, [](const std::string&) { return true; });
  EXPECT_EQ(players[1].phone, frontend::PhoneLink::Connected);
  EXPECT_EQ(players[0].phone, frontend::PhoneLink::None);
}

}  // namespace
