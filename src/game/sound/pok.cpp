// POK: the fast card memory write. Ports relative to `port`: +103h register
// select, +104h data low (DRAM address bits 0-15, register 43h), +105h data
// high (DRAM address bits 16-23, register 44h), +107h DRAM I/O.
#include "game/sound/pok.h"

#include "pc/dos.h"

namespace sound {

void GUSSpeedPoke(int16_t port, int32_t addr, uint8_t data) {
  const auto base = static_cast<uint16_t>(port);
  const auto bits = static_cast<uint32_t>(addr);
  dos::disable();
  dos::outp(static_cast<uint16_t>(base + 0x103), 0x43);
  dos::outpw(static_cast<uint16_t>(base + 0x104), static_cast<uint16_t>(bits & 0xFFFF));
  dos::outp(static_cast<uint16_t>(base + 0x103), 0x44);
  dos::outp(static_cast<uint16_t>(base + 0x105), static_cast<uint8_t>((bits >> 16) & 0xFF));
  dos::outp(static_cast<uint16_t>(base + 0x107), data);
  // Enabled again here rather than by the callers, so that no caller can
  // forget it before the program next waits on the keyboard or the clock.
  dos::enable();
}

}  // namespace sound
