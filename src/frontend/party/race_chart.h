// A chart of one race as a PNG picture: every runner's hits over time, a
// stepped line each in the runner's colour, labelled with place and key at
// the right; the distance marked by a dashed line; time in seconds across,
// hits up. Drawn with cairo.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "frontend/files/replacing_file.h"
#include "frontend/party/race_record.h"

namespace party {

constexpr int kChartWidth = 960;
constexpr int kChartHeight = 540;

// The runners' colours (0xRRGGBB) in player order: Kenneth Kelly's colours
// of maximum contrast without white and black, the ones that read best on
// the chart's white first. The chart's own lines and text are black and
// light grey, which none of these is.
constexpr std::array<uint32_t, 20> kRunnerColours = {
    0x0067A5, 0xBE0032, 0x008856, 0xF38400, 0x875692, 0x882D17, 0xE68FAC, 0x2B3D26, 0xA1CAF1, 0xF3C300,
    0x848482, 0xB3446C, 0x8DB600, 0x604E97, 0xC2B280, 0xE25822, 0x654522, 0xF99379, 0xF6A600, 0xDCD300,
};

// The plot's area in the picture, inside the axes.
struct PlotArea {
  int left = 70, top = 50, right = kChartWidth - 170, bottom = kChartHeight - 50;
};

// Draws `race` under `title` into `png`, put in place once whole: a file
// that is there is replaced, or kept with the chart numbered beside it (see
// ReplacingFile). Returns an error message with its cause, empty on success.
std::string write_race_chart(const RaceRecord& race, const std::string& title, const std::filesystem::path& png,
                             frontend::Existing existing = frontend::Existing::kReplace);

}  // namespace party
