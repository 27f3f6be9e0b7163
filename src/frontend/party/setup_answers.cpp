/*
 * Lists the keys that answer the game's setup for the lobby's guests: "n", the guest count as
 * digits, Enter, each guest's key, then "o" or "n" to saving. Twelve guests give '1','2'.
 */
#include "frontend/party/setup_answers.h"

#include <string>

namespace party {

std::vector<PartyKey> setup_answers(const std::vector<Guest>& guests, bool save) {
  std::vector<PartyKey> keys{{'n', false}};
  for (const char digit : std::to_string(guests.size())) keys.push_back({static_cast<uint8_t>(digit), false});
  keys.push_back(lobby_keys::kEnter);
  for (const Guest& guest : guests) keys.push_back(guest.key);
  keys.push_back({static_cast<uint8_t>(save ? 'o' : 'n'), false});
  return keys;
}

}  // namespace party
