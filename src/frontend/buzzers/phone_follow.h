// What each phone shows of the game, as the state messages the server sends
// ({"t":"state",...}): the party's stage seen from that phone's player.
//
//   {"t":"state","stage":"lobby","party":true,"joined":true,"name":"Zoé",
//    "number":2,"colour":"#56B4E9","ink":"#000000","big":"2",
//    "line":"Waiting for the host"}
//
// `stage` is the party's (lobby, setup, countdown, race, winner, results,
// replay, podium; "off" outside a party), `joined` whether the phone is a
// player, `big` the word the phone shows large ("3", "GO!", "Hammer!",
// "2nd") and `line` the sentence below it. Name, number and colours are the
// player's, as every screen shows them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/view/party_view.h"
#include "frontend/view/race_view.h"

namespace frontend::buzzers {

struct PhoneStates {
  std::string others;                      // a phone that is no player's; empty: none to send
  std::map<uint8_t, std::string> players;  // by the player's buzzer code
  friend bool operator==(const PhoneStates&, const PhoneStates&) = default;
};

// Each phone's state for the party's view and the race's (whose places
// come while the race is still on).
PhoneStates phone_states(const PartyView& party, const RaceView& race);

// "1st", "2nd", "3rd", "4th" ... "11th" ... "21st".
std::string ordinal(int n);

// The buzzer code of a key's label ("Buzzer3"), if it is a buzzer's.
std::optional<uint8_t> buzzer_of_label(const std::string& label);

// Tells the phones on change only: the game's thread calls see() with each
// view, and `send` gets the states when they differ from the last sent.
class PhoneFollow {
 public:
  explicit PhoneFollow(std::function<void(const PhoneStates&)> send) : send_(std::move(send)) {}
  void see(const PartyView& party, const RaceView& race);
  // A new race view: looked at only when its phase, players or places
  // moved, not at each hit.
  void see_race(const PartyView& party, const RaceView& race);

 private:
  std::function<void(const PhoneStates&)> send_;
  PhoneStates last_;
  RacePhase phase_ = RacePhase::Setup;
  std::vector<std::pair<uint8_t, int>> places_;  // each player's key and place
};

}  // namespace frontend::buzzers
