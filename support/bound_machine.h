// A virtual PC on a virtual clock, bound for the game's code while this
// object lives, for a fresh game: its console not mirrored on the host, no
// key but the ones pushed (NoKeys), ULTRASND unset whatever the host has,
// and the game's globals at their start values before and after.
#pragma once

#include "pc/clock.h"
#include "pc/machine.h"
#include "support/no_keys.h"

namespace testing_support {

class BoundMachine {
 public:
  // Where ULTRASND comes from: unset, or the host process's own environment
  // (for the reader of that environment).
  enum class Ultrasnd { Unset, FromHost };

  explicit BoundMachine(Ultrasnd ultrasnd = Ultrasnd::Unset);
  ~BoundMachine();
  BoundMachine(const BoundMachine&) = delete;
  BoundMachine& operator=(const BoundMachine&) = delete;

  pc::VirtualClock clock;
  pc::Machine machine{clock};

 private:
  NoKeys no_keys_;
  pc::MachineBinding binding_{machine};
};

}  // namespace testing_support
