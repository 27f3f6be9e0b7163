/*
 * Builds the JSON state message each phone shows from the party's view and the race's.
 * phone_states maps buzzer codes to Seats, taken from the party's players by key label or, outside
 * a party, from the race's players by lane. While a race runs it overwrites their places with live
 * ones, then renders one message per seat and, in a party, one for phones that are not players.
 * PhoneFollow sits on the game thread between the views and the sender: see_race lets race views
 * through only when the phase or places move, and see sends only states that differ from the last
 * ones sent.
 */
#include "frontend/buzzers/phone_follow.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "frontend/keys/buzzer_codes.h"
#include "frontend/party/player_names.h"
#include "frontend/party/player_palette.h"

namespace frontend::buzzers {

namespace {

// The game's most players: a lobby that has them takes no more.
constexpr std::size_t kMostPlayers = 20;

// One player as a phone shows them.
struct Seat {
  int number = 0;
  std::string name;
  uint32_t rgb = 0;
  int place = 0;  // this race's, once over (or finished)
  // -1 means no time; a place without one shows no time.
  int64_t finish_ms = -1;
  int points = 0;
  // 0 means no standing yet: no points line, and "-" on the podium.
  int standing = 0;
};

// 1500 ms gives "1.50 s".
std::string seconds(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(ms) / 1000.0);
  return text;
}

std::string points_line(const Seat& seat) {
  if (seat.standing == 0) return {};
  return std::to_string(seat.points) + (seat.points == 1 ? " point, " : " points, ") + ordinal(seat.standing) +
         " overall";
}

// The big word and the line for a player at `stage`.
std::pair<std::string, std::string> words(const PartyView& view, const Seat& seat, bool racing) {
  const std::string number = std::to_string(seat.number);
  switch (view.stage) {
    case PartyStage::Lobby:
      return {number, "Waiting for the host"};
    case PartyStage::Setup:
      return {number, "You are player " + number};
    case PartyStage::Countdown:
      // A countdown of 3 shows "3"; at 0 or below it shows "GO!".
      return {view.countdown > 0 ? std::to_string(view.countdown) : "GO!", "Get ready"};
    case PartyStage::Podium:
      if (seat.standing == 0) return {"-", "Thank you for playing"};
      return {ordinal(seat.standing), "Final place: " + ordinal(seat.standing) + " with " +
                                          std::to_string(seat.points) + (seat.points == 1 ? " point" : " points")};
    case PartyStage::Off:
    case PartyStage::Race:
      // racing is false once the race phase leaves Race, so Off and Race then fall through to the
      // results wording.
      if (racing) {
        if (seat.place > 0) return {ordinal(seat.place), "You finished " + ordinal(seat.place)};
        // Outside a party no name is shown: the number is the big word.
        if (view.stage == PartyStage::Off) return {"Player " + number, "Hammer!"};
        return {"Hammer!", "Player " + number};
      }
      [[fallthrough]];
    case PartyStage::Winner:
    case PartyStage::Results:
    case PartyStage::Replay: {
      // Example: race 3, place 2, 12340 ms and 5 points in 1st standing give "Race 3: 2nd in 12.34
      // s\n5 points, 1st overall"; a race_number of 0 drops the "Race N: " prefix.
      const std::string race = view.race_number > 0 ? "Race " + std::to_string(view.race_number) + ": " : "";
      std::string line = seat.place > 0 ? race + ordinal(seat.place) : race + "not finished";
      if (seat.place > 0 && seat.finish_ms >= 0) line += " in " + seconds(seat.finish_ms);
      if (const std::string points = points_line(seat); !points.empty()) line += "\n" + points;
      return {seat.place > 0 ? ordinal(seat.place) : "-", line};
    }
  }
  // Reached only for a stage value no case names; the phone then gets empty words.
  return {};
}

std::string state_message(const PartyView& view, const Seat* seat, bool racing) {
  nlohmann::json m{{"t", "state"},
                   {"stage", stage_name(view.stage)},
                   {"party", view.party},
                   {"joined", seat != nullptr}};
  if (seat) {
    const party::Colour colour = party::from_rgb(seat->rgb);
    const auto [big, line] = words(view, *seat, racing);
    m["name"] = seat->name;
    m["number"] = seat->number;
    m["colour"] = party::hex(colour);
    m["ink"] = party::hex(party::text_colour_on(colour));
    m["big"] = big;
    m["line"] = line;
  } else {
    m["big"] = "";
    // Checked in this order: outside the lobby, the full-party message is never shown.
    if (view.stage != PartyStage::Lobby) {
      m["line"] = "A race is on: you join at the next lobby";
    } else if (view.players.size() >= kMostPlayers) {
      m["line"] = "The party is full: twenty players at most";
    } else {
      m["line"] = "Type your name and join";
    }
  }
  // Names are cleaned where they come in; should one still not be UTF-8, it
  // is shown mended rather than stopping the game's thread.
  return m.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string ordinal(int n) {
  // Tens 11 to 13 keep "th": 11th, 12th, 13th, 111th, while 21 gives 21st and 102 gives 102nd.
  const int tens = n % 100;
  const char* suffix = "th";
  if (tens < 11 || tens > 13) {
    switch (n % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(n) + suffix;
}

std::optional<uint8_t> buzzer_of_label(const std::string& label) {
  constexpr std::string_view kPrefix = "Buzzer";
  // Accepts only "Buzzer" followed by one or two characters, which are then checked to be digits:
  // "Buzzer", "Buzzer123" and "buzzer3" are refused.
  if (label.size() <= kPrefix.size() || label.size() > kPrefix.size() + 2 ||
      label.compare(0, kPrefix.size(), kPrefix) != 0)
    return std::nullopt;
  int n = 0;
  for (std::size_t i = kPrefix.size(); i < label.size(); ++i) {
    if (label[i] < '0' || label[i] > '9') return std::nullopt;
    n = n * 10 + (label[i] - '0');
  }
  // "Buzzer0" and numbers above kBuzzerCodes are refused; "Buzzer3" maps to buzzer_code(2), as
  // numbers are 1-based.
  if (n < 1 || n > kBuzzerCodes) return std::nullopt;
  return buzzer_code(n - 1);
}

PhoneStates phone_states(const PartyView& party, const RaceView& race) {
  // Live places are taken only while the race phase is Race and the party is racing or absent.
  const bool racing = race.phase == RacePhase::Race &&
                      (party.stage == PartyStage::Race || party.stage == PartyStage::Off);
  std::map<uint8_t, Seat> seats;
  // In a party, only players whose key label names a buzzer get a seat.
  if (party.party) {
    for (const PartyPlayer& p : party.players) {
      const auto code = buzzer_of_label(p.key_label);
      if (!code) continue;
      seats[*code] = Seat{p.number, p.name, p.rgb, p.place, p.finish_ms, p.points, p.standing};
    }
  } else if (race.phase != RacePhase::Setup) {
    // Outside a party the race's own players, in the palette's colours by lane.
    for (std::size_t i = 0; i < race.players.size(); ++i) {
      const uint8_t code = race.players[i].key;
      if (!is_buzzer_code(code)) continue;
      const int number = static_cast<int>(i) + 1;
      Seat seat{number, party::default_name(number), party::palette_rgb(number - 1)};
      // Results come from the party player with the same number as the lane.
      for (const PartyPlayer& p : party.players) {
        if (p.number != number) continue;
        seat.place = p.place;
        seat.finish_ms = p.finish_ms;
        seat.points = p.points;
        seat.standing = p.standing;
      }
      seats[code] = seat;
    }
  }
  // While the race runs its places come from the race's view.
  if (racing) {
    for (auto& [code, seat] : seats) {
      // Reset first, so a seat whose key is not in the race shows no place.
      seat.place = 0;
      for (const PlayerView& p : race.players) {
        if (p.key == code) seat.place = p.place;
      }
    }
  }
  PhoneStates states;
  // Outside a party others stays empty, which means nothing is sent to non-players.
  if (party.party) states.others = state_message(party, nullptr, racing);
  for (const auto& [code, seat] : seats) states.players[code] = state_message(party, &seat, racing);
  return states;
}

void PhoneFollow::see(const PartyView& party, const RaceView& race) {
  PhoneStates states = phone_states(party, race);
  // The whole rendered states are compared, so a view that changes nothing a phone shows sends
  // nothing.
  if (states == last_) return;
  last_ = std::move(states);
  send_(last_);
}

void PhoneFollow::see_race(const PartyView& party, const RaceView& race) {
  std::vector<std::pair<uint8_t, int>> places;
  places.reserve(race.players.size());
  for (const PlayerView& p : race.players) places.emplace_back(p.key, p.place);
  // Compares the phase and the (key, place) pairs in order, so a player added, removed or
  // reordered also counts as a change.
  if (race.phase == phase_ && places == places_) return;
  phase_ = race.phase;
  places_ = std::move(places);
  see(party, race);
}

}  // namespace frontend::buzzers
