/*
 * Attaches a GF1 at 240h and lets the game's driver look for it through ULTRASND.
 */
#include "support/card_machine.h"

#include "game/sound/gus.h"

namespace testing_support {

CardMachine::CardMachine(uint32_t memory_kb) : card(machine.bus, pc::Gf1Config{kBase, memory_kb}) {
  machine.environment.set("ULTRASND", "240");
  found = sound::initgus();
}

}  // namespace testing_support
