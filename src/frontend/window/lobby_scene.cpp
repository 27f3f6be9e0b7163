#include "frontend/window/party_scenes.h"

namespace frontend {

bool draw_lobby(const PartyView&, Canvas&) { return false; }

}  // namespace frontend
