// GUSMOTOR: the bank of sound effects resident in card memory, the guarded
// direct play of a file, and the driver's getgusmem and shutdowngus.
#pragma once

#include <cstdint>

namespace sound {

struct Sample {
  int32_t deb;   // card address of the first byte
  int32_t fin;   // one past the last byte; -1 when the file failed to load
  int32_t freq;  // frequency value for the voice
};

constexpr int kBankSize = 40;

extern Sample Tableau_Samples[kBankSize];
extern uint8_t sample_reellement_charge;
extern int8_t prochaine_voie_libre_pour_la_gus;

int16_t charge_les_samples(const char* const* liste_sample, uint8_t flag_low_mem);
int16_t joue_un_sample(int16_t no_sample, uint8_t mode_voie_auto, uint8_t loop, uint8_t pingpong);
void stop_voie(int16_t no_voie);
int16_t playpetitfichierwav(const char* nf, uint8_t flagwait);
int32_t getgusmem();
void shutdowngus();

}  // namespace sound

namespace sound {
// Empties the bank and its counters, as at program start.
void reset_bank_globals();
}  // namespace sound
