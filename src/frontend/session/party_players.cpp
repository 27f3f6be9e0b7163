/*
 * Turns the party's guests, or a plain race's runners, into PartyPlayer rows for the frontends.
 * add_results then gives each row its place, time, points and standing. Matching uses the party id
 * when the record carries a non-zero one, else the key label. text_lines splits text into lines
 * without their ends.
 */
#include "frontend/session/party_players.h"

#include "frontend/keys/key_names.h"

namespace frontend {

namespace {

PlayerOrigin origin_of(party::Origin origin) {
  switch (origin) {
    case party::Origin::Pad:
      return PlayerOrigin::Pad;
    case party::Origin::Phone:
      return PlayerOrigin::Phone;
    case party::Origin::Keyboard:
      break;
  }
  // Keyboard, and any value not listed, maps to PlayerOrigin::Keyboard.
  return PlayerOrigin::Keyboard;
}

PhoneLink link_of(const party::Guest& guest, const PhoneOnLine& on_line) {
  if (guest.origin != party::Origin::Phone) return PhoneLink::None;
  // Without an on_line test every phone counts as Connected.
  return !on_line || on_line(guest.token) ? PhoneLink::Connected : PhoneLink::Away;
}

bool same_player(const PartyPlayer& player, const party::RunnerRecord& runner) {
  // A runner's player of 0 means it has no party id, so it is matched by its key label.
  return runner.player != 0 ? player.id == runner.player : player.key_label == runner.key;
}

}  // namespace

std::vector<PartyPlayer> roster_players(const party::Roster& roster, const PhoneOnLine& on_line) {
  std::vector<PartyPlayer> players;
  int number = 0;
  for (const party::Guest& guest : roster.guests()) {
    PartyPlayer p;
    p.id = guest.id;
    // Numbers start at 1, in roster order.
    p.number = ++number;
    p.name = guest.name;
    p.named = guest.named;
    p.rgb = party::palette_rgb(guest.colour);
    p.key_label = key_name(guest.key.key_code());
    p.origin = origin_of(guest.origin);
    p.phone = link_of(guest, on_line);
    players.push_back(std::move(p));
  }
  return players;
}

void mark_phone_links(std::vector<PartyPlayer>& players, const party::Roster& roster, const PhoneOnLine& on_line) {
  for (PartyPlayer& player : players) {
    for (const party::Guest& guest : roster.guests()) {
      // A player with no guest of the same id keeps its link.
      if (guest.id == player.id) player.phone = link_of(guest, on_line);
    }
  }
}

std::vector<PartyPlayer> race_players(const party::RaceRecord& race) {
  std::vector<PartyPlayer> players;
  int number = 0;
  for (const party::RunnerRecord& runner : race.runners) {
    PartyPlayer p;
    p.id = runner.player;
    p.number = number + 1;
    // An unnamed runner shows its key as its name and is marked not named.
    p.name = runner.name.empty() ? runner.key : runner.name;
    p.named = !runner.name.empty();
    // Without a recorded colour, the palette's colour for the runner's position is used; the third
    // runner gets palette_colour(2).
    p.rgb = party::to_rgb(runner.colour.value_or(party::palette_colour(number)));
    p.key_label = runner.key;
    players.push_back(std::move(p));
    ++number;
  }
  return players;
}

void add_results(std::vector<PartyPlayer>& players, const party::RaceRecord& race, const party::Standings& standings) {
  for (PartyPlayer& player : players) {
    // Reset first, so a player absent from the race shows place 0 and time -1; a runner without
    // finish_ms also gives -1.
    player.place = 0;
    player.finish_ms = -1;
    for (const party::RunnerRecord& runner : race.runners) {
      if (!same_player(player, runner)) continue;
      player.place = runner.place;
      // If several runners match, the last one's values remain.
      player.finish_ms = runner.finish_ms.value_or(-1);
    }
  }
  const std::vector<party::Standing> table = standings.table();
  for (std::size_t i = 0; i < table.size(); ++i) {
    for (PartyPlayer& player : players) {
      const bool same = table[i].player != 0 ? player.id == table[i].player : player.key_label == table[i].key;
      if (!same) continue;
      player.points = table[i].points;
      // Standing is the 1-based row in the table; a player in no row keeps its earlier points and
      // standing.
      player.standing = static_cast<int>(i) + 1;
    }
  }
}

std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // A last line without a newline is kept; a final newline adds no empty line, and "a\n\nb"
    // gives "a", "" and "b".
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace frontend
