// POK: the fast byte write into the UltraSound's card memory.
#pragma once

#include <cstdint>

namespace sound {

// Writes `data` at card address `addr` of the card at base `port`, with
// interrupts disabled over the port sequence; enables them again at its end.
void GUSSpeedPoke(int16_t port, int32_t addr, uint8_t data);

}  // namespace sound
