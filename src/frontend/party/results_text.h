// The photo finish and the standings as text lines (UTF-8, each ending in a
// newline), for the screen under the game's table and for standard output.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/party/race_record.h"
#include "frontend/party/standings.h"

namespace party {

// A race time in seconds to the millisecond: "2.104 s".
std::string seconds_text(int64_t ms);

// "Photo finish, race 2, 30 hits:" then one line a runner in standing
// order: place, key, finish time in seconds to the millisecond, and the
// gap to the winner; runners who did not finish show their hits.
std::string photo_finish_text(const RaceRecord& race, int race_number);

// "Standings after 3 races:" then place, key and points, one line a key.
std::string standings_text(const Standings& standings);

// The two texts side by side, `right` starting at column `column` (or two
// spaces after a longer line of `left`): the photo finish and the standings
// together take as few lines as the longer of them, so that the game's table
// above them stays on a 25-line screen.
std::string side_by_side(const std::string& left, const std::string& right, std::size_t column);

// Where the standings start beside the photo finish: both fit 80 columns.
constexpr std::size_t kStandingsColumn = 48;

}  // namespace party
