// What the frontends may know of the race, as one plain record: a snapshot
// taken on the game's thread (see RaceWatch) at a moment the game chooses
// (when it comes to the keyboard, sets a video mode or ends), and read by
// painters, the recorder, the legend and the phones from any thread. No
// frontend reads the game's globals itself.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace frontend {

// The run's parts as the screen shows them: the console's questions, the
// title and the race in graphics mode, then the results.
enum class RacePhase : uint8_t { Setup, Race, Over };

struct PlayerView {
  uint8_t key = 0;  // the code the game compares
  // How that code was last typed at the keyboard: as an extended key's scan
  // code (true) or a character (false); nothing when it never was (a key
  // from the saved setup).
  std::optional<bool> typed_extended;
  int hits = 0;   // hits counted, at most the distance
  int place = 0;  // finishing place from 1; 0 while running
  friend bool operator==(const PlayerView&, const PlayerView&) = default;
};

struct RaceView {
  RacePhase phase = RacePhase::Setup;
  int distance = 0;                 // hits to the finish, as the game took it
  std::vector<PlayerView> players;  // in the game's order; none while the count is not a player count
  int runner_width = 0;             // columns of a runner picture
  int runner_height = 0;            // rows of a runner picture (its lane)
  int lane_overlap = 0;             // rows by which adjacent lanes overlap
  friend bool operator==(const RaceView&, const RaceView&) = default;
};

// The players' keys in player order.
inline std::vector<uint8_t> player_keys(const RaceView& view) {
  std::vector<uint8_t> keys;
  keys.reserve(view.players.size());
  for (const PlayerView& p : view.players) keys.push_back(p.key);
  return keys;
}

}  // namespace frontend
