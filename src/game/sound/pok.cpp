// POK: the fast card memory write: the DRAM address through registers
// 43h/44h, then the byte through the DRAM I/O port, with interrupts off.
#include "game/sound/pok.h"

#include "game/sound/gf1_regs.h"
#include "pc/dos.h"

namespace sound {

void GUSSpeedPoke(int16_t port, int32_t addr, uint8_t data) {
  const auto base = static_cast<uint16_t>(port);
  dos::disable();
  gf1::set_dram_address(base, addr);
  dos::outp(gf1::port(base, gf1::kDramData), data);
  // Enabled again here rather than by the callers, so that no caller can
  // forget it before the program next waits on the keyboard or the clock.
  dos::enable();
}

}  // namespace sound
