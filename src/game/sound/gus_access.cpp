// GUS: register and card memory access through GusBase.
// Ports: +103h register select, +104h data low, +105h data high, +107h DRAM
// I/O (byte at the DRAM address set through registers 43h/44h); 300h is read
// only as a bus delay.
#include "game/sound/gf1_regs.h"
#include "game/sound/gus.h"
#include "pc/dos.h"

namespace sound {

namespace {
// Nothing answers at 300h on the machines the driver was written for: its
// reads only take bus time.
constexpr uint16_t kDelayPort = 0x300;
constexpr int kDelayReads = 7;
}  // namespace

void GUSDelay() {
  for (int i = 0; i < kDelayReads; ++i) dos::inp(kDelayPort);
}

void GUSPoke(int32_t Loc, uint8_t B) {
  gf1::set_dram_address(GusBase, Loc);
  dos::outp(gf1::port(GusBase, gf1::kDramData), B);
}

uint8_t GUSPeek(int32_t Loc) {
  gf1::set_dram_address(GusBase, Loc);
  return dos::inp(gf1::port(GusBase, gf1::kDramData));
}

}  // namespace sound
