// Stands in for the card driver until it lands: no card is ever found.
#include "sound/gus.h"
#include "sound/gusmotor.h"

namespace sound {
uint16_t GusBase = 0;
uint32_t GusMem = 0;
int16_t DO_LOWMEM_IN_LOAD_PETIT_WAV = 0;
int16_t initgus() { return 0; }
int16_t charge_les_samples(const char* const*, uint8_t) { return 0; }
int16_t joue_un_sample(int16_t no_sample, uint8_t, uint8_t, uint8_t) { return no_sample; }
void reset_gus_globals() {}
void reset_bank_globals() {}
}  // namespace sound
