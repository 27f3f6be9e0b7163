#include "frontend/party/sitting.h"

#include "frontend/party/chart_files.h"
#include "frontend/party/history.h"
#include "frontend/party/race_chart.h"
#include "frontend/party/results_text.h"

namespace party {

Sitting::Sitting(SittingOptions options, std::function<std::time_t()> clock)
    : options_(std::move(options)), clock_(std::move(clock)) {}

std::optional<RaceReport> Sitting::race_ended(const RaceRecord& race) {
  if (!race.complete || race.runners.empty()) return std::nullopt;
  standings_.add(race);
  const int number = standings_.races();
  const std::time_t now = clock_();
  const std::string date = local_date_time(now);

  RaceReport report;
  report.text = side_by_side(photo_finish_text(race, number), standings_text(standings_), kStandingsColumn);
  if (options_.history) {
    const std::string error = append_history(*options_.history, history_rows(race, number, date));
    if (!error.empty()) report.problems.push_back(error);
  }
  std::optional<std::filesystem::path> chart;
  if (options_.chart) {
    chart = numbered_chart_file(*options_.chart, number);
  } else if (options_.history) {
    chart = chart_file_beside(*options_.history, now, number);
  }
  if (chart) {
    const std::string title = "Race " + std::to_string(number) + ", " + std::to_string(race.distance) + " hits, " +
                              date;
    const std::string error = write_race_chart(race, title, *chart);
    if (!error.empty()) report.problems.push_back(error);
  }
  return report;
}

}  // namespace party
