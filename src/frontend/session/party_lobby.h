// A --party sitting's lobby on the machine's keyboard: the frontends push
// keys as they always do, and the lobby takes them on the game's thread
// before the game runs; then the game's own setup is typed for the host.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "frontend/party/lobby.h"
#include "frontend/session/options.h"

namespace pc {
class Keyboard;
}

namespace frontend {
namespace buzzers {
class PhoneDesk;
}

// Told after each key the lobby took, to show it.
using LobbyShown = std::function<void(const party::Lobby& lobby, party::Lobby::Outcome outcome)>;

// The names the command line gives (--names), set on a new roster.
void preset_names(party::Roster& roster, const Options& options);

// Reads keys until the host starts (true) or leaves with Esc (false). A
// machine that stops meanwhile (keys ran out, window closed) throws
// pc::MachineHalt, as in the game. With `phones`, a phone's key is its wish
// there (to join under its name, or to leave), and the wishes made while
// the lobby was closed are taken first.
bool run_lobby(pc::Keyboard& keyboard, party::Lobby& lobby, const LobbyShown& shown,
               buzzers::PhoneDesk* phones = nullptr);

// Types the answers to the game's setup dialogue: the roster's guests, in
// order, not saved.
void answer_setup(pc::Keyboard& keyboard, const party::Roster& roster);

// The lobby in lines of text, for a frontend without pictures: what the
// last key did. Names are cleaned where they came in, so they are safe to
// print.
std::string lobby_line(const party::Lobby& lobby, const party::Roster& roster, party::Lobby::Outcome outcome);
// The lobby's greeting: how to join and start.
std::string lobby_greeting();

}  // namespace frontend
