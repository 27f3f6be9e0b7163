// A colour for each player number, for a phone to show whose buzzer it is:
// the runners all look alike, so the colour is the frontends' own, twenty
// hues far enough apart to tell at a glance.
#pragma once

#include "frontend/buzzers/phone_protocol.h"

namespace frontend::buzzers {

// Player 1 to 20; numbers beyond wrap round.
Rgb player_colour(int player_number);

}  // namespace frontend::buzzers
