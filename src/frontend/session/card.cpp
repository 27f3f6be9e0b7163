/*
 * Creates the UltraSound card on the machine's bus with the port and memory size from the options,
 * or returns null when the options ask for no card.
 */
#include "frontend/session/card.h"

#include "pc/machine.h"

namespace frontend {

std::unique_ptr<pc::Gf1> install_card(pc::Machine& machine, const Options& options) {
  if (!options.gus) return nullptr;
  return std::make_unique<pc::Gf1>(machine.bus, pc::Gf1Config{options.gus->base_port, options.gus->memory_kb});
}

}  // namespace frontend
