// Thrown through the game when the machine stops under it: the keys have run
// out while the game waits for one, or the user closed the window. The
// frontend that started the game catches it and ends with `status`.
#pragma once

#include <string>

namespace pc {

struct MachineHalt {
  int status;
  std::string reason;
};

}  // namespace pc
