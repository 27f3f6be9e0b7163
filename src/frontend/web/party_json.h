// What the page's script knows of the party around the game: the session's
// PartyView as one JSON object, handed over on each change. The pictures
// (the winner's, a replay's frames) are too large for it: the object says
// which picture is current (`picture`, a number that changes with it, 0 for
// none) and the page fetches its pixels apart.
#pragma once

#include <string>

#include "frontend/party/race_record.h"
#include "frontend/view/party_view.h"
#include "frontend/view/race_view.h"

namespace frontend::web {

// The view as JSON: names and words as UTF-8 strings, colours as "#RRGGBB",
// stages and origins as lower-case words, missing values as null.
std::string party_view_json(const PartyView& view, int picture_serial);

// What the page needs of the race to put the tags over the runners and the
// places in the legend: the phase, the distance, the runner's size, the
// lanes' overlap, and each player's hits and place.
std::string race_view_json(const RaceView& view);

// Race `number` as recorded, for the page's chart: the distance, and each
// runner's label, colour (the party's, else the palette's by lane), hits
// in milliseconds from the title key, finish and place.
std::string race_record_json(const party::RaceRecord& race, int number);

// `text` as a JSON string, quotes included.
std::string json_string(const std::string& text);

}  // namespace frontend::web
