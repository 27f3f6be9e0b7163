// The standings of a sitting: points by place over the races run one after
// another, by player: by key, or in a party by the person, whatever key
// they raced with.
#pragma once

#include <string>
#include <vector>

#include "frontend/party/race_record.h"

namespace party {

// 10, 8, 6, 5, 4, 3, 2, 1 for places 1 to 8; 0 after, and when not finished.
int points_for_place(int place);

struct Standing {
  std::string key;    // the last race's
  std::string label;  // as lists name the player: "Ana (a)", or the key
  int player = 0;     // the party's id, 0 outside a party
  int points = 0;
  int races = 0;
  std::vector<int> places_won;  // [p - 1]: how many times placed p
};

class Standings {
 public:
  void add(const RaceRecord& race);
  int races() const { return races_; }
  // Most points first; equal points are told apart by the most first
  // places, then second places, and so on; then by who raced first.
  std::vector<Standing> table() const;

 private:
  std::vector<Standing> by_first_race_;
  int races_ = 0;
};

}  // namespace party
