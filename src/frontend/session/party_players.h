// The players as the frontends show them around the game (PartyPlayer):
// from the lobby's roster in a party, from the race's record otherwise,
// with each one's last place and standing once a race is over.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontend/party/race_record.h"
#include "frontend/party/roster.h"
#include "frontend/party/standings.h"
#include "frontend/view/party_view.h"

namespace frontend {

// True while the phone of a token is on the line.
using PhoneOnLine = std::function<bool(const std::string& token)>;

// The roster's guests in joining order, numbered from 1; a phone's link by
// `on_line` (without it, every phone is on the line).
std::vector<PartyPlayer> roster_players(const party::Roster& roster, const PhoneOnLine& on_line = {});

// The phone players' links as they are now, by the guests' ids.
void mark_phone_links(std::vector<PartyPlayer>& players, const party::Roster& roster, const PhoneOnLine& on_line);

// A plain sitting's runners, by the game's order and the palette's colours.
std::vector<PartyPlayer> race_players(const party::RaceRecord& race);

// Gives each player their place and time in `race` and their points and
// standing in `standings`: by the party's id, else by key.
void add_results(std::vector<PartyPlayer>& players, const party::RaceRecord& race, const party::Standings& standings);

// A text's lines, without their ends.
std::vector<std::string> text_lines(const std::string& text);

}  // namespace frontend
