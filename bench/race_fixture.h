// What the race benchmarks share: a saved setup for P players in a scratch
// directory, the race's pictures read as the game reads them, and the
// picture the screen must show once every runner is drawn where its hits
// put it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace bench {

// Player i races with key 'a' + i.
inline uint8_t player_key(int i) { return static_cast<uint8_t>('a' + i); }

// A fresh temporary directory holding setup.mrt for `players`, made the
// current directory for this object's life (the game reads its setup from
// there), and removed afterwards.
class SetupDir {
 public:
  explicit SetupDir(int players);

 private:
  testing_support::TempDir dir_;
  testing_support::InDirectory in_dir_;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// A NIK file of the game's data directory; empty when it cannot be read.
Picture read_picture(const std::string& name);

// The race's layout as the driver computes it: lanes from the player count,
// pixels per hit from the distance, runner frames 0..3 in turn.
class RaceLayout {
 public:
  RaceLayout(int players, int distance);
  bool ok() const { return ok_; }

  // The 320 x 200 screen with every runner drawn, in player order, after
  // `hits[i]` moving hits of player i (no one finished).
  std::vector<uint8_t> screen(const std::vector<int>& hits) const;
  // The rows of player i's lane: where its runner is drawn.
  int lane_top(int player) const { return lane_step_ * player; }
  int runner_height() const { return runners_[0].height; }

 private:
  int players_;
  float per_hit_;
  int lane_step_ = 0;
  Picture track_;
  std::vector<Picture> runners_;
  bool ok_ = false;
};

}  // namespace bench
