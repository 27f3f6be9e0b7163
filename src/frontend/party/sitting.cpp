/*
 * Turns each ended race into a report. The race is added to the standings first, so its number is
 * the count of races so far. Then come the text, a history row and a chart. File errors become
 * strings in problems, and a failing history does not stop the chart.
 */
#include "frontend/party/sitting.h"

#include "frontend/party/chart_files.h"
#include "frontend/party/history.h"
#include "frontend/party/results_text.h"

namespace party {

Sitting::Sitting(SittingOptions options, std::function<std::time_t()> clock, ChartWriter draw_chart)
    : options_(std::move(options)), clock_(std::move(clock)), draw_chart_(std::move(draw_chart)) {}

std::optional<RaceReport> Sitting::race_ended(const RaceRecord& race) {
  // Nothing is added, so no race number is used up.
  if (!race.complete || race.runners.empty()) return std::nullopt;
  standings_.add(race);
  // The first race added is number 1.
  const int number = standings_.races();
  const std::time_t now = clock_();
  // One clock reading gives the history date, the chart title and the chart name beside the
  // history.
  const std::string date = local_date_time(now);

  RaceReport report;
  report.photo_finish = photo_finish_text(race, number);
  report.standings = standings_text(standings_);
  report.text = side_by_side(report.photo_finish, report.standings, kStandingsColumn);
  if (options_.history) {
    const std::string error = append_history(*options_.history, history_rows(race, number, date));
    if (!error.empty()) report.problems.push_back(error);
  }
  std::optional<std::filesystem::path> chart;
  // The host's own file is replaced; one named by its time never takes the
  // place of another program's chart of the same second.
  frontend::Existing existing = frontend::Existing::kReplace;
  // An explicit chart path wins over a chart beside the history.
  if (options_.chart) {
    chart = numbered_chart_file(*options_.chart, number);
  } else if (options_.history) {
    chart = chart_file_beside(*options_.history, now, number);
    existing = frontend::Existing::kKeepNumber;
  }
  // A chart asked for without a writer is reported, not silently skipped.
  if (chart && !draw_chart_) {
    report.problems.push_back("cannot write " + chart->string() + ": this build draws no charts");
  } else if (chart) {
    const std::string title = "Race " + std::to_string(number) + ", " + std::to_string(race.distance) + " hits, " +
                              date;
    const std::string error = draw_chart_(race, title, *chart, existing);
    if (error.empty()) {
      report.chart = chart;
    } else {
      report.problems.push_back(error);
    }
  }
  return report;
}

}  // namespace party
