// The history of every race: a CSV file with one row per player per race,
//   date,race,distance,players,key,place,finish_ms,hits,name,colour
// date the local date and time the race ended ("2025-03-01 21:04:59"), race
// its number in the sitting, key as printed on the keyboard, place and
// finish_ms empty for a player who did not finish, name and colour
// ("#RRGGBB") the player's in a party, else empty. Files written before
// names came have no name and colour columns; they read as before.
//
// Races are appended and forced to the disk. A crash may cut the last line;
// the next append starts on a fresh line, and the reader skips any line
// that is not a whole row, so the races before and after are all kept.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/party/race_record.h"

namespace party {

struct HistoryRow {
  std::string date;
  int race = 0;
  int distance = 0;
  int players = 0;
  std::string key;
  int place = 0;  // 0: did not finish
  std::optional<int64_t> finish_ms;
  int hits = 0;
  std::string name{};
  std::string colour{};
  friend bool operator==(const HistoryRow&, const HistoryRow&) = default;
};

// $XDG_DATA_HOME/martelo/races.csv, with ~/.local/share for an unset or
// relative XDG_DATA_HOME; empty when neither that nor HOME is set.
std::filesystem::path default_history_file();

// "YYYY-MM-DD HH:MM:SS" in local time.
std::string local_date_time(std::time_t when);

// The rows of one race, in the game's player order.
std::vector<HistoryRow> history_rows(const RaceRecord& race, int race_number, const std::string& date);

// Appends the rows, creating the file (with its header line) and its folder
// when missing. Returns an error message, empty on success.
std::string append_history(const std::filesystem::path& file, const std::vector<HistoryRow>& rows);

// The rows as a whole history file holds them: the header line, then one
// line a row.
std::string history_text(const std::vector<HistoryRow>& rows);

// Every whole row of the file, in order; a missing file has none.
std::vector<HistoryRow> read_history(const std::filesystem::path& file);

}  // namespace party
