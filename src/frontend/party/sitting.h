// A sitting: the races run one after another in one program run. After
// each race it keeps the record: the history row set, the chart, the
// standings, and the text a frontend shows under the game's table.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/party/race_record.h"
#include "frontend/party/standings.h"

namespace party {

struct SittingOptions {
  // The history file; none for no history (and no chart beside it).
  std::optional<std::filesystem::path> history;
  // The charts to this file instead of beside the history (the first race's;
  // the next ones' numbered beside it, see numbered_chart_file).
  std::optional<std::filesystem::path> chart;
};

struct RaceReport {
  std::string text;                   // the photo finish, the standings beside it
  std::vector<std::string> problems;  // files that could not be written
};

class Sitting {
 public:
  explicit Sitting(
      SittingOptions options, std::function<std::time_t()> clock = [] { return std::time(nullptr); });

  // Takes a race that has ended (everyone finished, or Esc): numbers it,
  // adds it to the standings, the history and the chart. A race the game
  // did not run to its end (the machine stopped), or ran with no player, is
  // not one: nothing.
  std::optional<RaceReport> race_ended(const RaceRecord& race);

  int races() const { return standings_.races(); }
  const Standings& standings() const { return standings_; }

 private:
  SittingOptions options_;
  std::function<std::time_t()> clock_;
  Standings standings_;
};

}  // namespace party
