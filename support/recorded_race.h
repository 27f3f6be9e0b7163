// A whole run of the game from a key script with the race recorder
// watching, and what the game itself counted, for the party tests.
#pragma once

#include <string>
#include <vector>

#include "frontend/party/race_record.h"
#include "frontend/party/race_recorder.h"
#include "frontend/session/race_watch.h"
#include "game/race/race.h"
#include "support/temp_dir.h"

namespace testing_support {

// Answers the start-up questions from time 0: no old setup, the player
// count, the players' keys (key script names), no save.
std::string setup_script(const std::string& count, const std::vector<std::string>& keys);

// The recorder as the session sets it up: fed the race's views by a watch
// on the same machine.
struct RaceRecording {
  explicit RaceRecording(pc::Machine& machine);
  frontend::RaceWatch watch;
  party::RaceRecorder recorder;
};

struct RecordedRace {
  RecordedRace(const TempDir& dir, const std::string& key_script, std::vector<std::string> args = {});

  int status = -1;
  std::string output;                // the console, UTF-8
  party::RaceRecord record;
  std::string disagreement;          // the recorder's comparison with the game
  std::vector<race::joueur> game;    // the game's players at the end
};

}  // namespace testing_support
