// The emulated UltraSound card that the command line asks for, on the
// machine's bus (none with --no-gus).
#pragma once

#include <memory>

#include "frontend/session/options.h"
#include "pc/gf1.h"

namespace pc {
class Machine;
}

namespace frontend {

std::unique_ptr<pc::Gf1> install_card(pc::Machine& machine, const Options& options);

}  // namespace frontend
