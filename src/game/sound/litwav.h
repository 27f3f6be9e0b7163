// LITWAV: finds the format and the sound data of a RIFF WAVE file by
// searching for the "fmt " and "data" tags as byte patterns.
#pragma once

#include <cstdint>

namespace sound {

struct wavfmt {
  int16_t format;
  int16_t chanel;
  int32_t sampling_rate;
  int32_t aver_bps;
  int16_t ba;
  int16_t nbbits;
  uint32_t taille_en_octets;
};

int32_t cherchedansfichier(const char* ch, const char* nf, int32_t posdepart);
int32_t litfmt(wavfmt* pvf, const char* nf);

// The samples' format in a WAVE_FORMAT_EXTENSIBLE file: the first two bytes
// of the sub-format GUID of its "fmt " chunk (1 for PCM); -1 when the chunk
// is too short to hold one.
int32_t litsousformat(const char* nf);

}  // namespace sound
