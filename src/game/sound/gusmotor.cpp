// GUSMOTOR: the bank of sound effects resident in card memory, the guarded
// direct play of a file, and the driver's getgusmem and shutdowngus.
//
// Card memory layout: address 0 is never written; the first sample starts at
// 1 and each further one at the previous entry's fin + 1, so the byte at each
// fin stays unwritten (silent) between two samples. Voices 0-13 are used;
// voice 14 is active but never touched.
#include "game/sound/gusmotor.h"

#include "game/sound/gf1_regs.h"
#include "game/sound/gus.h"
#include "game/sound/wav_upload.h"

namespace sound {

Sample Tableau_Samples[kBankSize] = {};
uint8_t sample_reellement_charge = 0;
int8_t prochaine_voie_libre_pour_la_gus = 0;

namespace {

constexpr int32_t kFirstSampleAddress = 1;
constexpr int kVoicesUsed = 14;
constexpr uint8_t kControlStop = gf1::control::kStop;

bool end_of_list(const char* name) { return name == nullptr || name[0] == '\0'; }

// An entry holds playable sound when it was loaded with room behind it, or
// when it is the one whose load reached the end of card memory: that one is
// genuine sound, at worst cut short. Entries never filled (all zero) or whose
// file failed (fin -1) would play card memory from address 0 as noise.
bool playable(int16_t no_sample) {
  if (no_sample < 0 || no_sample >= kBankSize) return false;
  const Sample& s = Tableau_Samples[no_sample];
  if (s.fin == -1) return false;
  if (no_sample < sample_reellement_charge) return true;
  const bool filled = s.deb >= kFirstSampleAddress && s.fin >= s.deb;
  const bool reached_limit = static_cast<uint32_t>(s.fin) + 1 >= GusMem;
  return no_sample == sample_reellement_charge && filled && reached_limit;
}

}  // namespace

// Result 1: every name loaded; 0: a file could not be loaded, or the list
// holds more names than the bank's 40 entries (the first 40 are loaded);
// -1: card memory is full. Nothing is printed: the bank's entries and its
// count tell what was loaded, and the race goes on without the rest.
int16_t charge_les_samples(const char* const* liste_sample, uint8_t flag_low_mem) {
  uint32_t next_free = kFirstSampleAddress;
  if (flag_low_mem != 0) DO_LOWMEM_IN_LOAD_PETIT_WAV = 1;
  // Counts this load only, so that a second load does not inherit the first
  // one's count.
  sample_reellement_charge = 0;
  if (liste_sample == nullptr) return 1;
  for (int i = 0; !end_of_list(liste_sample[i]); ++i) {
    const char* name = liste_sample[i];
    if (i >= kBankSize) return 0;
    Sample& entry = Tableau_Samples[i];
    entry.deb = static_cast<int32_t>(next_free);
    entry.fin = loadpetitwav(entry.deb, name, &entry.freq);
    if (entry.fin == -1) return 0;
    next_free = static_cast<uint32_t>(entry.fin) + 1;
    if (next_free >= GusMem) return -1;
    sample_reellement_charge = static_cast<uint8_t>(i + 1);
  }
  return 1;
}

// A refused sample number (outside 0-39, never loaded, or failed) touches
// no port: the voice it would have used is returned, and the voice cursor
// does not move, since no voice was taken.
int16_t joue_un_sample(int16_t no_sample, uint8_t mode_voie_auto, uint8_t loop, uint8_t pingpong) {
  const bool automatic = mode_voie_auto == 1;
  const auto voice = automatic ? static_cast<uint8_t>(prochaine_voie_libre_pour_la_gus)
                               : static_cast<uint8_t>(no_sample & 0xFF);
  if (!playable(no_sample)) return voice;
  if (automatic) {
    ++prochaine_voie_libre_pour_la_gus;
    if (prochaine_voie_libre_pour_la_gus >= kVoicesUsed) prochaine_voie_libre_pour_la_gus = 0;
  }
  const Sample& s = Tableau_Samples[no_sample];
  playonvoie(voice, s.freq, s.deb, s.fin, loop, pingpong);
  return voice;
}

void stop_voie(int16_t no_voie) { GUSVoiceControl(static_cast<uint8_t>(no_voie & 0xFF), kControlStop); }

int16_t playpetitfichierwav(const char* nf, uint8_t flagwait) {
  if (GusBase == 0 || GusMem == 0) return 0;
  return playpetitwav(nf, flagwait) == -1 ? 0 : 1;
}

int32_t getgusmem() { return static_cast<int32_t>(GusMem); }

void shutdowngus() {
  for (int voice = 0; voice < kVoicesUsed; ++voice) GUSVoiceControl(static_cast<uint8_t>(voice), kControlStop);
}

void reset_bank_globals() {
  for (Sample& s : Tableau_Samples) s = Sample{};
  sample_reellement_charge = 0;
  prochaine_voie_libre_pour_la_gus = 0;
}

}  // namespace sound
