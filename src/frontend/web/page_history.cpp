/*
 * Appends each race's history rows in the order the races come, and remembers the number of the
 * race added last.
 */
#include "frontend/web/page_history.h"

namespace frontend::web {

void PageHistory::add(const party::RaceRecord& race, int number, const std::string& date) {
  for (party::HistoryRow& row : party::history_rows(race, number, date)) rows_.push_back(std::move(row));
  last_race_ = number;
}

}  // namespace frontend::web
