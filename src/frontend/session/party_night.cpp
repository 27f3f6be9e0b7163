/*
 * Gathers a party night's results. race_ended adds each race to the night and collects its chart.
 * save appends the podium rows to the sittings file once. fill copies the podium, the night's
 * records and the written files into a PartyView, and podium_text prints that view as aligned
 * text. save must run before fill for the sittings file to appear in saved_to.
 */
#include "frontend/session/party_night.h"

#include <algorithm>
#include <cstdio>

#include "frontend/party/history.h"
#include "frontend/party/sittings_file.h"
#include "frontend/session/party_players.h"

namespace frontend {

namespace {

// Characters rather than bytes: names are UTF-8.
std::size_t char_count(const std::string& text) {
  std::size_t chars = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx); "é" is 2 bytes but 1
  // character.
  for (const char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return chars;
}

}  // namespace

void PartyNight::race_ended(const party::RaceRecord& race, int race_number,
                            const std::optional<std::filesystem::path>& chart) {
  night_.add(race, race_number);
  // A race without a chart adds nothing to charts_.
  if (chart) charts_.push_back(*chart);
}

std::string PartyNight::save(const std::optional<std::filesystem::path>& history, const party::Standings& standings,
                             std::time_t now) {
  if (saved_ || !history || standings.races() == 0) return {};
  // Set before writing, so a failed write is not tried again.
  saved_ = true;
  const std::filesystem::path file = party::sittings_file_beside(*history);
  const auto rows = party::sitting_rows(night_.podium(standings), standings.races(), party::local_date_time(now));
  std::string error = party::append_sittings(file, rows);
  // Only a successful write lists the sittings file among the saved files.
  if (error.empty()) sittings_ = file;
  return error;
}

void PartyNight::fill(PartyView& view, const party::Standings& standings,
                      const std::optional<std::filesystem::path>& history) const {
  view.podium.clear();
  for (const party::PodiumRow& row : night_.podium(standings)) {
    view.podium.push_back(PodiumEntry{row.place, row.name, party::to_rgb(row.colour), row.points});
  }
  view.races = standings.races();
  view.fastest_race = night_.fastest_race();
  view.closest_finish = night_.closest_finish();
  view.saved_to.clear();
  std::error_code ec;
  // The history is listed only if it exists; an error from exists goes to `ec` and counts as
  // absent.
  if (history && std::filesystem::exists(*history, ec)) view.saved_to.push_back(history->string());
  for (const auto& chart : charts_) view.saved_to.push_back(chart.string());
  if (sittings_) view.saved_to.push_back(sittings_->string());
}

std::string podium_text(const PartyView& view) {
  std::string text = "The night's podium after " + std::to_string(view.races) +
                     (view.races == 1 ? " race:\n" : " races:\n");
  // The name column is at least 15 wide, else the longest name plus one; a 20-character name makes
  // it 21, so the points line up.
  std::size_t column = 15;
  for (const PodiumEntry& entry : view.podium) column = std::max(column, char_count(entry.name) + 1);
  for (const PodiumEntry& entry : view.podium) {
    char place[16];
    // The place is right-aligned in three columns: place 2 gives "  2. ".
    std::snprintf(place, sizeof place, "%3d. ", entry.place);
    text += place + entry.name + std::string(column - char_count(entry.name), ' ') + std::to_string(entry.points) +
            (entry.points == 1 ? " point\n" : " points\n");
  }
  if (!view.fastest_race.empty()) text += "Fastest race: " + view.fastest_race + "\n";
  if (!view.closest_finish.empty()) text += "Closest finish: " + view.closest_finish + "\n";
  for (std::size_t i = 0; i < view.saved_to.size(); ++i) {
    // Later files are indented by ten spaces, the width of "Saved to: ".
    text += (i == 0 ? "Saved to: " : "          ") + view.saved_to[i] + "\n";
  }
  return text;
}

}  // namespace frontend
