#include "frontend/window/party_scenes.h"

namespace frontend {

// Nothing over the picture yet at these moments: the game's own picture
// shows through.
bool draw_countdown(const PartyView&, Canvas&) { return false; }
bool draw_winner(const PartyView&, Canvas&) { return false; }
bool draw_results(const PartyView&, Canvas&) { return false; }
bool draw_replay(const PartyView&, Canvas&) { return false; }
bool draw_podium(const PartyView&, Canvas&) { return false; }

}  // namespace frontend
