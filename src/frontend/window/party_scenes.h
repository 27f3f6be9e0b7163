// One drawing function a stage of the party, each drawing over the whole
// picture's place on a transparent canvas (the picture's size on the
// screen); true when it drew anything. Sizes follow the canvas: a 720-row
// picture is a 720p television seen from the sofa.
#pragma once

#include "frontend/view/party_view.h"
#include "frontend/view/race_view.h"
#include "frontend/window/canvas.h"
#include "frontend/window/join_card.h"

namespace frontend {

// Before the game: the guests' cards, and the phones' join card when there
// is one to show (window/lobby_scene.cpp).
bool draw_lobby(const PartyView& party, const JoinCard* join_card, Canvas& canvas);
// During a race: each runner's number in its colour (window/tags_scene.cpp).
bool draw_tags(const PartyView& party, const RaceView& race, Canvas& canvas);
// In a replay: the same tags where the game drew the runners on the frame
// shown (its hits from the party's view, the track from the race's).
bool draw_replay_tags(const PartyView& party, const RaceView& race, Canvas& canvas);

// The moments between races (window/moment_scenes.cpp).
bool draw_countdown(const PartyView& party, Canvas& canvas);
bool draw_winner(const PartyView& party, Canvas& canvas);
bool draw_results(const PartyView& party, Canvas& canvas);
bool draw_replay(const PartyView& party, const RaceView& race, Canvas& canvas);
bool draw_podium(const PartyView& party, Canvas& canvas);

}  // namespace frontend
