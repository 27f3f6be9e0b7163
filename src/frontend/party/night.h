// A party's night as its podium tells it: the standings by name and colour,
// the fastest race and the closest finish of all the races it ran.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/party/player_palette.h"
#include "frontend/party/race_record.h"
#include "frontend/party/standings.h"

namespace party {

struct PodiumRow {
  int place = 0;  // from 1, as the standings' table orders them
  std::string name;
  Colour colour{};
  int points = 0;
  bool operator==(const PodiumRow&) const = default;
};

class Night {
 public:
  // A race the sitting counted (see Sitting::race_ended), with its number.
  void add(const RaceRecord& race, int race_number);

  // "race 3: 2.104 s, Ana": the race won in the shortest time (the first of
  // equals); empty while no race has been won.
  std::string fastest_race() const;
  // "race 2: 0.004 s between Ana and Bo": the smallest gap between a race's
  // first and second (the first of equals); empty while no race had two
  // finishers.
  std::string closest_finish() const;

  // The standings' table, best first, each player under the name and colour
  // they last raced with (outside a party: their key, and the palette's
  // colour of their first race's lane).
  std::vector<PodiumRow> podium(const Standings& standings) const;

 private:
  struct Moment {
    int race = 0;
    int64_t ms = 0;
    std::string first;
    std::string second;
  };
  struct Seen {
    int player = 0;
    std::string key;
    std::string name;
    Colour colour{};
  };
  std::optional<Moment> fastest_;
  std::optional<Moment> closest_;
  std::vector<Seen> seen_;  // by first race
};

}  // namespace party
