// A picture kept by the session (the winner's, a replay's frame) as the
// RGBA bytes of the canvas's ImageData, 320 x 200.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/view/party_view.h"

namespace frontend::web {

constexpr int kStillWidth = 320;
constexpr int kStillHeight = 200;

// `frame`'s pixels through its colour table, 4 bytes a pixel.
std::vector<uint8_t> still_rgba(const StillFrame& frame);

}  // namespace frontend::web
