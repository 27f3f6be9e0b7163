// A bound machine (support/bound_machine.h) with an emulated GF1 at 240h
// that the game's card driver has found (ULTRASND=240, initgus): where the
// sample bank is loaded and played.
#pragma once

#include <cstdint>

#include "pc/gf1.h"
#include "support/bound_machine.h"

namespace testing_support {

class CardMachine : public BoundMachine {
 public:
  static constexpr uint16_t kBase = 0x240;

  explicit CardMachine(uint32_t memory_kb = 1024);

  pc::Gf1 card;
  // What initgus answered: 1 when the driver found the card.
  int found = 0;
};

}  // namespace testing_support
