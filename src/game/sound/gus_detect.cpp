// GUS: finding the card, sizing its memory and putting the GF1 in the
// running state.
// Registers written: 4Ch reset (00h master reset, 01h run, 07h run with
// output and GF1 interrupts on), 0Eh active voices (CEh: 15 voices), 43h/44h
// DRAM address for the memory tests through +107h.
#include <cstdint>

#include "game/sound/gf1_regs.h"
#include "game/sound/gus.h"
#include "pc/dos.h"

namespace sound {

uint16_t GusBase = 0;
uint32_t GusMem = 0;

namespace {

constexpr uint8_t kResetHold = 0x00;
constexpr uint8_t kResetRun = gf1::reset::kRun;
constexpr uint8_t kResetRunOutputIrq = gf1::reset::kRun | gf1::reset::kDacOn | gf1::reset::kIrqOn;
constexpr uint8_t kFifteenVoices = 0xCE;

// The card at 210h is never accepted (the driver has always refused it).
constexpr uint16_t kRefusedBase = 0x210;
constexpr uint16_t kCandidateBases[] = {0x200, 0x210, 0x220, 0x230, 0x240, 0x250, 0x260, 0x270, 0x280};
// The sizing's test addresses, one per 256 KB bank above the first.
constexpr int32_t kBankStarts[] = {0x40000, 0x80000, 0xC0000};

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

void dram_write(uint16_t base, int32_t loc, uint8_t value) {
  gf1::set_dram_address(base, loc);
  dos::outp(gf1::port(base, gf1::kDramData), value);
}

uint8_t dram_read(uint16_t base, int32_t loc) {
  gf1::set_dram_address(base, loc);
  return dos::inp(gf1::port(base, gf1::kDramData));
}

// Writes AAh at `loc` and tells whether it reads back.
bool memory_answers_at(int32_t loc) {
  GUSPoke(loc, 0xAA);
  return GUSPeek(loc) == 0xAA;
}

}  // namespace

// The first three characters are the base as three hexadecimal digits of
// which only 0-9 are understood ("240,1,1,5,5" -> 240h). A value shorter
// than three characters, or with anything but a decimal digit among them,
// names no base: nothing past the end of the value is ever read.
uint16_t get_env_base_gus() {
  const char* value = dos::getenv("ULTRASND");
  if (value == nullptr) return 0;
  for (int i = 0; i < 3; ++i) {
    if (!is_decimal_digit(value[i])) return 0;  // also stops at the terminator
  }
  return static_cast<uint16_t>(((value[0] - '0') << 8) + ((value[1] - '0') << 4) + (value[2] - '0'));
}

int16_t GUSProbe(uint16_t base) {
  if (base == kRefusedBase) return 0;
  gf1::write8(base, gf1::kReset, kResetHold);
  GUSDelay();
  GUSDelay();
  gf1::write8(base, gf1::kReset, kResetRun);
  dram_write(base, 0x000, 0xAA);
  dram_write(base, 0x100, 0x55);
  return dram_read(base, 0x000) == 0xAA ? 1 : 0;
}

uint16_t GUSFind() {
  const uint16_t named = get_env_base_gus();
  if (named != 0 && GUSProbe(named) == 1) {
    GusBase = named;
    return named;
  }
  for (uint16_t base : kCandidateBases) {
    if (GUSProbe(base) == 1) {
      GusBase = base;
      return base;
    }
  }
  GusBase = 0;
  return 0;
}

// Memory comes in 256 KB banks from address 0; a bank that is not fitted
// does not keep the byte written. A full card reports one byte less than
// 1 MB, as the driver always has.
int32_t GUSFindMem() {
  uint32_t size = 0xFFFFF;
  for (int32_t bank : kBankStarts) {
    if (!memory_answers_at(bank)) {
      size = static_cast<uint32_t>(bank);
      break;
    }
  }
  GusMem = size;
  return static_cast<int32_t>(size);
}

void GUSReset() {
  gf1::write8(GusBase, gf1::kReset, kResetRun);
  GUSDelay();
  gf1::write8(GusBase, gf1::kReset, kResetRunOutputIrq);
  gf1::write8(GusBase, gf1::kActiveVoices, kFifteenVoices);
}

int16_t initgus() {
  GUSFind();
  if (GusBase != 0) GUSFindMem();
  if (GusBase != 0 && GusMem != 0) {
    GUSReset();
    return 1;
  }
  return 0;
}

void reset_gus_globals() {
  GusBase = 0;
  GusMem = 0;
  DO_LOWMEM_IN_LOAD_PETIT_WAV = 0;
}

}  // namespace sound
