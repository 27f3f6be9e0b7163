// The page's download of the races: the history file's own text.
#include <gtest/gtest.h>

#include <sstream>

#include "frontend/party/csv.h"
#include "frontend/web/page_history.h"

namespace frontend::web {
namespace {

// A complete race of distance 3. The first runner has three hits, a finish, place 1, a colour and
// a name with a comma and quotes, which the CSV field must quote. The second runner has one hit
// and no finish, place, name or colour, to show which columns are left empty.
party::RaceRecord two_runners() {
  party::RaceRecord race;
  race.distance = 3;
  race.complete = true;
  party::RunnerRecord ana;
  ana.code = 'a';
  ana.key = "a";
  ana.hits_ms = {100, 200, 300};
  ana.finish_ms = 300;
  ana.place = 1;
  ana.name = "Ana, \"the fast\"";
  ana.colour = party::Colour{0xE6, 0x9F, 0x00};
  party::RunnerRecord bo;
  bo.code = 'l';
  bo.key = "l";
  bo.hits_ms = {150};
  race.runners = {ana, bo};
  return race;
}

TEST(PageHistory, TheHistoryFilesHeaderAndOneLineARunner) {
  PageHistory history;
  // last_race is 0 before any add, then the race number of the latest add (2 after the second).
  EXPECT_EQ(history.last_race(), 0);
  history.add(two_runners(), 1, "2026-12-17 23:50:00");
  history.add(two_runners(), 2, "2026-12-17 23:51:00");
  EXPECT_EQ(history.last_race(), 2);
  std::istringstream text(history.csv());
  std::string line;
  std::getline(text, line);
  EXPECT_EQ(line, "date,race,distance,players,key,place,finish_ms,hits,name,colour");
  std::vector<std::vector<std::string>> rows;
  while (std::getline(text, line)) rows.push_back(party::csv_fields(line).value());
  // Two races of two runners each give four rows after the header, one per runner.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"2026-12-17 23:50:00", "1", "3", "2", "a", "1", "300", "3",
                                               "Ana, \"the fast\"", "#E69F00"}));
  // The runner who never finished still has a row: hits is "1", and place, finish_ms, name and
  // colour are empty.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"2026-12-17 23:50:00", "1", "3", "2", "l", "", "", "1", "", ""}));
  // rows[3] is the second race's second runner, so its race column is the number passed to the
  // second add.
  EXPECT_EQ(rows[3][1], "2");
}

}  // namespace
}  // namespace frontend::web
