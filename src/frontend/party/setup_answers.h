// The game's own setup dialogue, answered for the host with the lobby's
// guests: the keys a person would type, in order, so that the game runs
// exactly its own code and its screens pass by as they always do.
#pragma once

#include <vector>

#include "frontend/party/roster.h"

namespace party {

// "n" to "Run old setup (O/N) ?", the count and Enter, each guest's key in
// joining order, then "o" to "Save Setup ? (O/N)" when `save`, else "n".
std::vector<PartyKey> setup_answers(const std::vector<Guest>& guests, bool save);

// The key that ends the title's wait for the host: one the lobby keeps for
// itself, so no guest owns it and it counts as nobody's hit.
constexpr PartyKey kTitleKey = lobby_keys::kEnter;

}  // namespace party
