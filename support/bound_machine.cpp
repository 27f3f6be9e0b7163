/*
 * Sets up a bound machine for a fresh test game, and on teardown resets the game's globals again.
 */
#include "support/bound_machine.h"

#include <optional>

#include "game/game.h"

namespace testing_support {

BoundMachine::BoundMachine(Ultrasnd ultrasnd) {
  machine.console.set_mirror(nullptr);
  machine.keyboard.set_feed(&no_keys_);
  if (ultrasnd == Ultrasnd::Unset) machine.environment.set("ULTRASND", std::nullopt);
  game::reset_globals();
}

BoundMachine::~BoundMachine() {
  game::reset_globals();
  // Detached because no_keys_ is destroyed before machine.
  machine.keyboard.set_feed(nullptr);
}

}  // namespace testing_support
