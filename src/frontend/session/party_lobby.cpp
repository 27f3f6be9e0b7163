/*
 * Runs a party's lobby on the game's thread. run_lobby first takes the phones' wishes made while
 * the lobby was closed, then reads keys one by one: a phone's key goes to its wish, any other key
 * goes to the lobby. Each outcome is reported through `shown`, and the loop ends on Start or Quit.
 * The OpenDesk guard closes the phone desk however run_lobby leaves. lobby_line turns outcomes
 * into text lines, and answer_setup then pushes the roster's setup answers for the game to read.
 */
#include "frontend/session/party_lobby.h"

#include "frontend/buzzers/phone_desk.h"
#include "frontend/keys/key_names.h"
#include "frontend/party/setup_answers.h"
#include "pc/keyboard.h"

namespace frontend {

namespace {

// A guest's card is its 1-based number, its name and its key's name in brackets; index 0 gives "1
// ", the name, then " (", the key's name and ")".
std::string card(const party::Roster& roster, std::size_t index) {
  const party::Guest& guest = roster.guests()[index];
  return std::to_string(index + 1) + " " + guest.name + " (" + key_name(guest.key.key_code()) + ")";
}

// Singular only for exactly one guest; zero gives "0 players".
std::string count(const party::Roster& roster) {
  return roster.size() == 1 ? "1 player" : std::to_string(roster.size()) + " players";
}

}  // namespace

void preset_names(party::Roster& roster, const Options& options) {
  for (const auto& [key, name] : options.names) {
    if (const auto k = party::key_called(key)) roster.preset_name(*k, name);
  }
}

namespace {

// The wish reaches the lobby as an extended key of the phone's code, with its token, name and `in`
// flag.
party::Lobby::Outcome take_wish(party::Lobby& lobby, const buzzers::PhoneWish& wish) {
  return lobby.phone(party::PartyKey{wish.code, true}, wish.token, wish.name, wish.in);
}

// The phones' wishes are taken only while the lobby reads keys.
class OpenDesk {
 public:
  explicit OpenDesk(buzzers::PhoneDesk* desk) : desk_(desk) {}
  // Closing in the destructor stops the desk on every way out of run_lobby, including
  // pc::MachineHalt thrown by read_key.
  ~OpenDesk() {
    if (desk_) desk_->close();
  }
  OpenDesk(const OpenDesk&) = delete;
  OpenDesk& operator=(const OpenDesk&) = delete;

 private:
  buzzers::PhoneDesk* desk_;
};

}  // namespace

bool run_lobby(pc::Keyboard& keyboard, party::Lobby& lobby, const LobbyShown& shown, buzzers::PhoneDesk* phones) {
  const OpenDesk open(phones);
  if (phones) {
    // Wishes waiting from before the lobby opened; an outcome of Nothing is not shown for these.
    for (const buzzers::PhoneWish& wish : phones->open()) {
      const party::Lobby::Outcome outcome = take_wish(lobby, wish);
      if (shown && outcome != party::Lobby::Outcome::Nothing) shown(lobby, outcome);
    }
  }
  for (;;) {
    // A code of 0 is taken as a prefix: the key read after it counts as an extended key.
    party::PartyKey key{keyboard.read_key(), false};
    if (key.code == 0) key = {keyboard.read_key(), true};
    party::Lobby::Outcome outcome = party::Lobby::Outcome::Nothing;
    // Only an extended key the desk knows as a phone's is treated as a wish; if the desk has no
    // wish for it, the outcome stays Nothing.
    if (phones && key.extended && phones->is_phone(key.code)) {
      if (const auto wish = phones->wish_of(key.code)) outcome = take_wish(lobby, *wish);
    } else {
      outcome = lobby.key(key);
    }
    // Unlike the waiting wishes, every key's outcome is shown here, Nothing included.
    if (shown) shown(lobby, outcome);
    if (outcome == party::Lobby::Outcome::Start) return true;
    if (outcome == party::Lobby::Outcome::Quit) return false;
  }
}

void answer_setup(pc::Keyboard& keyboard, const party::Roster& roster) {
  for (const party::PartyKey& key : party::setup_answers(roster.guests(), false)) {
    keyboard.push(key.key_code());
  }
}

std::string lobby_greeting() {
  return "Party: press your key to join (again to leave); Enter starts, Tab chooses a player, F2 renames, Esc "
         "quits\n";
}

std::string lobby_line(const party::Lobby& lobby, const party::Roster& roster, party::Lobby::Outcome outcome) {
  using Outcome = party::Lobby::Outcome;
  switch (outcome) {
    case Outcome::Joined:
      // The newest guest is taken to be the roster's last, so the card uses index roster.size() -
      // 1.
      return "Joined: " + card(roster, roster.size() - 1) + ". " + count(roster) + "\n";
    case Outcome::Left:
      return "Left. " + count(roster) + "\n";
    case Outcome::Refused:
      return lobby.refusal() + "\n";
    case Outcome::Selected:
      return "Chosen: " + card(roster, *lobby.selected()) + "\n";
    case Outcome::Renamed:
      // The line is printed only when named() holds an index inside the roster; otherwise it is
      // empty.
      return lobby.named() && *lobby.named() < roster.size() ? "Named: " + card(roster, *lobby.named()) + "\n"
                                                             : std::string{};
    case Outcome::Start: {
      std::string line = "Starting with " + count(roster) + ":";
      // Two guests give "Starting with 2 players: " followed by the two cards, separated by ", ".
      for (std::size_t i = 0; i < roster.size(); ++i) line += (i ? ", " : " ") + card(roster, i);
      return line + "\n";
    }
    case Outcome::Empty:
      return "Nobody has joined yet: press your key to join\n";
    case Outcome::Quit:
      return "The party is over\n";
    case Outcome::Editing:
    case Outcome::Nothing:
      return {};
  }
  // Reached only for a value outside the enum's listed cases.
  return {};
}

}  // namespace frontend
