/*
 * Resets the race module's globals, then the card driver's and the sample bank's, for another run
 * in one process.
 */
#include "game/game.h"

#include "game/race/race.h"
#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"

namespace game {

void reset_globals() {
  race::reset_globals();
  sound::reset_gus_globals();
  sound::reset_bank_globals();
}

}  // namespace game
