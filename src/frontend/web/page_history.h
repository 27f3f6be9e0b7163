// The races of the page's sitting as the history file keeps them (see
// party/history.h), for the page to download: a tab keeps no file of its
// own, so the rows are held here for as long as the tab lives.
#pragma once

#include <string>
#include <vector>

#include "frontend/party/history.h"
#include "frontend/party/race_record.h"

namespace frontend::web {

class PageHistory {
 public:
  // Race `number` of the sitting, ended at `date` ("YYYY-MM-DD HH:MM:SS").
  void add(const party::RaceRecord& race, int number, const std::string& date);
  // The number of the last race added; 0 before the first.
  int last_race() const { return last_race_; }
  // The history file's text: its header, one line a runner of each race.
  std::string csv() const { return party::history_text(rows_); }

 private:
  std::vector<party::HistoryRow> rows_;
  int last_race_ = 0;
};

}  // namespace frontend::web
