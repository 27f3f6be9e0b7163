// Where the race charts go: beside the history, or where the host said.
#pragma once

#include <ctime>
#include <filesystem>

namespace party {

// The chart of race `race_number` beside the history file:
// "races-YYYYMMDD-HHMMSS-N.png" in its folder (for races.csv), stamped with
// `when`. Other programs may record to the same history in the same second:
// the chart is written with Existing::kKeepNumber, so a name that is taken
// gives "races-YYYYMMDD-HHMMSS-N-2.png" and so on.
std::filesystem::path chart_file_beside(const std::filesystem::path& history, std::time_t when, int race_number);

// The chart of race `race_number` when the host named the file: the first
// race's is `file` itself ("race.png"), the next ones' are numbered beside it
// ("race-2.png", "race-3.png"), so that a sitting overwrites none.
std::filesystem::path numbered_chart_file(const std::filesystem::path& file, int race_number);

}  // namespace party
