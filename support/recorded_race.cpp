#include "support/recorded_race.h"

#include <optional>

#include "frontend/party/race_recorder.h"
#include "support/game_fixture.h"

namespace testing_support {

std::string setup_script(const std::string& count, const std::vector<std::string>& keys) {
  std::string s = "0 n\n";
  for (char c : count) s += std::string("1 ") + c + "\n";
  s += "2 <Enter>\n";
  for (const auto& k : keys) s += "3 " + k + "\n";
  s += "4 n\n";
  return s;
}

RecordedRace::RecordedRace(const TempDir& dir, const std::string& key_script, std::vector<std::string> args) {
  std::optional<party::RaceRecorder> recorder;
  GameRun run(dir, key_script, std::move(args), [&recorder](pc::Machine& machine) { recorder.emplace(machine); });
  status = run.status();
  output = run.output();
  record = recorder->record();
  disagreement = recorder->disagreement_with_game();
  game.assign(race::joueurs(), race::joueurs() + race::nbjoueurglob);
  recorder.reset();  // before the machine it listens to goes
}

}  // namespace testing_support
