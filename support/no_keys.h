// The feed of a keyboard that no key reaches from outside: a poll finds none
// at once, and a read that must wait ends the run (MachineHalt, status 3),
// since no key will come but the ones pushed.
#pragma once

#include "pc/keyboard.h"

namespace testing_support {

class NoKeys final : public pc::KeyFeed {
 public:
  void on_empty(pc::Keyboard& keyboard, bool waiting) override {
    if (waiting) keyboard.close_input();
  }
};

}  // namespace testing_support
