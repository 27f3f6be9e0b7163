// What the terminal shows, chosen from the party's view and the VGA's mode:
// the shell's own screen with the console's text running down it (a plain
// sitting's questions), or, on the alternate screen, the race's picture,
// the game's text screen with the results around it, the lobby, a moment
// of the party or the podium.
#pragma once

#include "frontend/view/party_view.h"

namespace frontend::terminal {

enum class Scene {
  Stream,   // the console's text on the shell's screen
  Picture,  // the VGA's picture (the title with a countdown, the race)
  Text,     // the game's text screen, with the results' panel and prompt
  Lobby,
  Winner,  // the race's last picture and the winner's banner
  Replay,
  Podium,
};

// How long the winner's picture stays before the results.
constexpr int kWinnerShownMs = 3000;

// `graphics`: the VGA is in its graphics mode. `winner_ms`: how long the
// frontend has shown the winner so far.
Scene choose_scene(const PartyView& view, bool graphics, int64_t winner_ms);

// The scenes drawn with the half-block picture.
bool is_picture_scene(Scene scene);

}  // namespace frontend::terminal
