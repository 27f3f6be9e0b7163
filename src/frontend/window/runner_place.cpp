#include "frontend/window/runner_place.h"

#include <cstdint>

namespace frontend {

namespace {
constexpr int kPictureWidth = 320;
}

Rect runner_rect(const RaceView& view, int player) {
  if (player < 0 || player >= static_cast<int>(view.players.size()) || view.distance <= 0 || view.runner_width <= 0 ||
      view.runner_height <= 0) {
    return {};
  }
  // The game's step: a float of the track's free width over the distance,
  // widened to a double and the product truncated to 16 bits.
  const float step = static_cast<float>(kPictureWidth - view.runner_width) / static_cast<float>(view.distance);
  const int hits = view.players[static_cast<std::size_t>(player)].hits;
  const auto x = static_cast<int16_t>(hits * static_cast<double>(step));
  const int y = (view.runner_height - view.lane_overlap) * player;
  return {x, y, view.runner_width, view.runner_height};
}

}  // namespace frontend
