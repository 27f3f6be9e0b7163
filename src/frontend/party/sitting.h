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

#include "frontend/files/replacing_file.h"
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

// Draws a race's chart under `title` into a PNG file, replacing a file
// that is there or keeping it (see write_race_chart): an error message, or
// empty. Given by the program where its build draws charts.
using ChartWriter = std::function<std::string(const RaceRecord& race, const std::string& title,
                                              const std::filesystem::path& png, frontend::Existing existing)>;

struct RaceReport {
  std::string text;          // the photo finish, the standings beside it
  std::string photo_finish;  // the two apart, for a screen that places them itself
  std::string standings;
  std::optional<std::filesystem::path> chart;  // the chart drawn, if one was
  std::vector<std::string> problems;           // files that could not be written
};

class Sitting {
 public:
  // Without `draw_chart`, a chart the options ask for is told as not written.
  explicit Sitting(
      SittingOptions options, std::function<std::time_t()> clock = [] { return std::time(nullptr); },
      ChartWriter draw_chart = {});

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
  ChartWriter draw_chart_;
  Standings standings_;
};

}  // namespace party
