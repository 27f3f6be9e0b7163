// The end of a party's night: the podium the frontends show (see
// PartyView), its text for standard output, and the sitting's final
// standings kept in sittings.csv beside the races' history.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/party/night.h"
#include "frontend/party/race_record.h"
#include "frontend/party/standings.h"
#include "frontend/view/party_view.h"

namespace frontend {

class PartyNight {
 public:
  // After each race the sitting counted, with the chart drawn of it.
  void race_ended(const party::RaceRecord& race, int race_number, const std::optional<std::filesystem::path>& chart);

  // Appends the sitting's rows to sittings.csv beside `history`, once: a
  // sitting with no race, or no history, or one already saved, writes
  // nothing. Returns an error message, empty otherwise.
  std::string save(const std::optional<std::filesystem::path>& history, const party::Standings& standings,
                   std::time_t now);

  // The podium's part of the view: the table, the races, the night's
  // records and the files that were written (the history, the charts,
  // sittings.csv).
  void fill(PartyView& view, const party::Standings& standings,
            const std::optional<std::filesystem::path>& history) const;

 private:
  party::Night night_;
  std::vector<std::filesystem::path> charts_;
  bool saved_ = false;
  std::optional<std::filesystem::path> sittings_;  // once written
};

// The podium as lines of text (UTF-8, each ending in a newline).
std::string podium_text(const PartyView& view);

}  // namespace frontend
