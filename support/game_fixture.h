// Small data sets for the game (track, runners, palette, title picture) and
// a whole run of the game on a virtual PC driven by a key script.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/machine.h"
#include "support/temp_dir.h"

namespace testing_support {

std::vector<uint8_t> nik_bytes(int16_t width, int16_t height, const std::vector<uint8_t>& pixels);

// The track pixel at (x, y) of the fixture's track: a pattern that tells
// every position apart, never the runners' colours.
uint8_t fixture_track_pixel(int x, int y);

constexpr uint8_t kRunnerColour[6] = {101, 102, 103, 104, 105, 106};

struct FixtureOptions {
  int16_t runner_width = 10;
  int16_t runner_height = 40;
};

// Writes terrain.nik, 1.nik ... loose.nik, terrain.pal and PRESENT.PCX into
// `dir`. Each runner picture is a solid block of its kRunnerColour with a
// transparent (215) left column, so tests can see which frame stands where.
void write_game_data(const TempDir& dir, FixtureOptions options = {});

// A 320 x 200 PCX of one colour, with a palette whose entry i is (i, i, i) x 4.
std::vector<uint8_t> title_pcx_bytes(uint8_t colour);

// Runs the game from a key script in `dir` (the current directory for the
// run; data read from there too). `before_run`, when given, sees the
// machine before the game starts, to watch the run.
class GameRun {
 public:
  GameRun(const TempDir& dir, const std::string& key_script, std::vector<std::string> args = {},
          const std::function<void(pc::Machine&)>& before_run = {});

  int status() const { return status_; }
  const std::string& output() const { return output_; }  // the console, as UTF-8
  pc::Machine& machine() { return *machine_; }
  int64_t end_time_ms() const { return end_time_ms_; }

 private:
  pc::VirtualClock clock_;
  std::unique_ptr<pc::Machine> machine_;
  int status_ = -1;
  std::string output_;
  int64_t end_time_ms_ = 0;
};

}  // namespace testing_support
