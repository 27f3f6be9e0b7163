/*
 * Picks one scene in a fixed priority from the party's stage, the VGA's mode and how long the
 * winner has shown: podium, replay, winner, picture, lobby, text, then the console stream.
 */
#include "frontend/terminal/scene.h"

namespace frontend::terminal {

Scene choose_scene(const PartyView& view, bool graphics, int64_t winner_ms) {
  if (view.stage == PartyStage::Podium) return Scene::Podium;
  if (view.stage == PartyStage::Replay && view.picture) return Scene::Replay;
  // After kWinnerShownMs the winner falls through to the later checks.
  if (view.stage == PartyStage::Winner && view.picture && winner_ms < kWinnerShownMs) return Scene::Winner;
  if (graphics) return Scene::Picture;
  if (view.stage == PartyStage::Lobby) return Scene::Lobby;
  // A party's text phases and any sitting's results: on the alternate screen.
  if (view.party || !view.prompt.empty()) return Scene::Text;
  return Scene::Stream;
}

bool is_picture_scene(Scene scene) {
  return scene == Scene::Picture || scene == Scene::Winner || scene == Scene::Replay;
}

}  // namespace frontend::terminal
