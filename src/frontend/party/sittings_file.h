// The sittings' file: each party's final standings, one row a player,
//   date,players,races,name,points,place
// date the local date and time the sitting ended ("2025-03-01 23:41:07"),
// players how many raced in it, races how many races it ran, then each
// player's name, points and final place. "sittings.csv" beside the races'
// history, appended with the same care (see csv_file.h).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/party/night.h"

namespace party {

struct SittingRow {
  std::string date;
  int players = 0;
  int races = 0;
  std::string name;
  int points = 0;
  int place = 0;
  bool operator==(const SittingRow&) const = default;
};

// "sittings.csv" in the folder of `history`.
std::filesystem::path sittings_file_beside(const std::filesystem::path& history);

// The podium's rows, as the file keeps them.
std::vector<SittingRow> sitting_rows(const std::vector<PodiumRow>& podium, int races, const std::string& date);

// Appends the rows. Returns an error message, empty on success.
std::string append_sittings(const std::filesystem::path& file, const std::vector<SittingRow>& rows);

// Every whole row of the file, in order; a missing file has none.
std::vector<SittingRow> read_sittings(const std::filesystem::path& file);

}  // namespace party
