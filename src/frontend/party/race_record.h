// The record of one race, to the millisecond: who had which key, when each
// of their hits came, when they finished, and the photo-finish order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/party/player_palette.h"

namespace party {

struct RunnerRecord {
  uint8_t code = 0;              // the key code the game compares
  bool extended = false;         // the key reads as 0 then `code`
  std::string key;               // as printed on the keyboard (UTF-8)
  std::vector<int64_t> hits_ms;  // every hit, from the title key
  std::optional<int64_t> finish_ms;
  int place = 0;  // photo-finish place from 1; 0 when not finished
  // In a party: the player's name, colour and id, which follows the person
  // from race to race whatever their key. Empty and 0 otherwise.
  std::string name{};
  std::optional<Colour> colour{};
  int player = 0;
};

// How lists name a runner: "Ana (a)" in a party, else the key.
std::string runner_label(const RunnerRecord& runner);

struct RaceRecord {
  int distance = 0;
  std::vector<RunnerRecord> runners;  // in the game's player order
  bool escaped = false;               // Esc stopped the race
  bool complete = false;              // the race ended (everyone finished, or Esc)
};

// Gives the finishers their places by finish time; finishers on the same
// millisecond keep the order the game gave them (`game_order`: runner
// indices in the order they finished).
void place_finishers(RaceRecord& race, const std::vector<int>& game_order);

// Runner indices as a results list reads: the finishers by place, then
// the others by hits (most first), then in player order.
std::vector<int> standing_order(const RaceRecord& race);

}  // namespace party
