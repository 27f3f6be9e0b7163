// The runner: one athlete drawn from a skeleton (joint angles, limb lengths
// and thicknesses), in the six pictures the race shows: four running frames,
// the winner and a tired later finisher. Facing right, the running direction.
#pragma once

#include <array>

#include "canvas.h"

namespace artgen {

// Size of every runner picture, in pixels. 44 rows keeps all lanes on the
// screen for every player count: 20 players stacked 44 - 38 = 6 rows apart
// end at row 6 * 19 + 44 = 158, and 8 players 20 rows apart at row 184.
constexpr int kRunnerWidth = 28;
constexpr int kRunnerHeight = 44;

// Column of the runner's body (the hips, under the chest) in every picture:
// the finish line is drawn where this column stands at the race distance.
constexpr int kRunnerBodyColumn = 14;

// Angles are whole degrees from straight down; positive turns forward (to
// the right).
struct Limb {
  int upper_deg = 0;
  int lower_deg = 0;
  int foot_deg = 0;  // legs only: 0 is flat, positive points the toes down
};

struct Pose {
  int hip_dx = 0;      // sub-pixels from kRunnerBodyColumn (legs and all)
  int hip_y = 0;       // sub-pixels from the top
  int torso_deg = 0;   // lean of the back from upright, positive forward
  int neck_deg = 0;    // tilt of the head from the back's line, positive down
  Limb near_leg, far_leg, near_arm, far_arm;
  bool mouth_open = false;
  bool sweat = false;
};

enum class RunnerPicture { kRun1, kRun2, kRun3, kRun4, kWinner, kTired };
constexpr std::array<RunnerPicture, 6> kAllRunnerPictures = {
    RunnerPicture::kRun1, RunnerPicture::kRun2, RunnerPicture::kRun3,
    RunnerPicture::kRun4, RunnerPicture::kWinner, RunnerPicture::kTired};

// The data file each picture is written to.
const char* runner_file_name(RunnerPicture picture);

Pose runner_pose(RunnerPicture picture);

// The pose drawn `scale` times the game's size, on the transparent colour
// (215), with a dark outline.
Canvas draw_runner(const Pose& pose, int scale);

inline Canvas draw_runner(RunnerPicture picture, int scale = 1) {
  return draw_runner(runner_pose(picture), scale);
}

}  // namespace artgen
