#include "frontend/window/party_scenes.h"

namespace frontend {

bool draw_tags(const PartyView&, const RaceView&, Canvas&) { return false; }

}  // namespace frontend
