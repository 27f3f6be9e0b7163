/*
 * Ties the race recorder to the sitting. The constructor has the recorder see each race view;
 * race_starting clears it before a run. race_ended takes the record, names its runners from the
 * roster when one is set, and passes it to the sitting. The report goes to the console's copy and
 * its problems to the host report.
 */
#include "frontend/session/race_reports.h"

#include "frontend/party/history.h"

namespace frontend {

std::optional<std::filesystem::path> history_file(const Options& options) {
  if (options.record_file) return options.record_file;
  // --record wins even with a key script; otherwise --no-record, or a key script, gives no
  // history.
  if (!options.record || options.keys_file) return std::nullopt;
  std::filesystem::path file = party::default_history_file();
  // An empty default path means no data folder, so no history.
  if (file.empty()) return std::nullopt;
  return file;
}

RaceReports::RaceReports(const Options& options, pc::Machine& machine, RaceWatch& race, party::ChartWriter draw_chart)
    : machine_(machine),
      recorder_(machine),
      history_(history_file(options)),
      sitting_(
          {history_, options.chart_file}, [] { return std::time(nullptr); }, std::move(draw_chart)) {
  // Each race view the watch publishes is seen by the recorder.
  race.on_view([this](const RaceView& view) { recorder_.see(view); });
}

void RaceReports::race_starting() { recorder_.start_over(); }

namespace {

void name_runners(party::RaceRecord& race, const party::Roster& roster) {
  for (party::RunnerRecord& runner : race.runners) {
    // A runner whose code is no guest's key keeps the record's own key only.
    const auto index = roster.find(runner.code);
    if (!index) continue;
    const party::Guest& guest = roster.guests()[*index];
    runner.name = guest.name;
    runner.colour = party::palette_colour(guest.colour);
    runner.player = guest.id;
  }
}

}  // namespace

std::optional<RaceReports::Ended> RaceReports::race_ended() {
  party::RaceRecord race = recorder_.record();
  if (roster_) name_runners(race, *roster_);
  auto report = sitting_.race_ended(race);
  // Without a report, last_race_ and all_saved_ stay as they were.
  if (!report) return std::nullopt;
  last_race_ = race;
  // A blank line parts it from the game's table.
  machine_.console.mirror_only("\n" + report->text);
  // Told as the machine tells its host: standard error, and the window's own line.
  for (const std::string& problem : report->problems) machine_.host_report.say(problem);
  // all_saved_ never turns back to true.
  if (!report->problems.empty()) all_saved_ = false;
  return Ended{std::move(race), std::move(*report)};
}

}  // namespace frontend
