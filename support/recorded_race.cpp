/*
 * Runs the game once with a recorder attached to its machine. It keeps the run's status, console,
 * record and the recorder's comparison beside the players the game itself held at the end.
 */
#include "support/recorded_race.h"

#include <optional>

#include "support/game_fixture.h"

namespace testing_support {

std::string setup_script(const std::string& count, const std::vector<std::string>& keys) {
  // Each line is a time, then a key name. Count "12" with keys {"a"} gives 0 n, 1 1, 1 2, 2
  // <Enter>, 3 a, 4 n.
  std::string s = "0 n\n";
  for (char c : count) s += std::string("1 ") + c + "\n";
  s += "2 <Enter>\n";
  for (const auto& k : keys) s += "3 " + k + "\n";
  s += "4 n\n";
  return s;
}

RaceRecording::RaceRecording(pc::Machine& machine) : watch(machine), recorder(machine) {
  // The lambda keeps this, so a RaceRecording must stay where it was built.
  watch.on_view([this](const frontend::RaceView& view) { recorder.see(view); });
}

RecordedRace::RecordedRace(const TempDir& dir, const std::string& key_script, std::vector<std::string> args) {
  std::optional<RaceRecording> recording;
  // The recording is built only when GameRun hands over its machine.
  GameRun run(dir, key_script, std::move(args), [&recording](pc::Machine& machine) { recording.emplace(machine); });
  recording->watch.run_ended();
  status = run.status();
  output = run.output();
  record = recording->recorder.record();
  disagreement = recording->recorder.disagreement_with_game();
  // The first nbjoueurglob entries of the game's player table.
  game.assign(race::joueurs(), race::joueurs() + race::nbjoueurglob);
  // run was declared after recording, so without this it would be destroyed first.
  recording.reset();  // before the machine it listens to goes
}

}  // namespace testing_support
