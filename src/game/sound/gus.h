// GUS: the game's register-level driver of the UltraSound's GF1 chip:
// register and card memory access, detection, sizing and reset, the voices,
// and the upload and playing of WAV sound data.
//
// Ports, relative to GusBase: +000h mix control, +102h voice select,
// +103h register select, +104h data low (16-bit), +105h data high (8-bit),
// +107h DRAM I/O. Port 300h is read as a bus delay.
#pragma once

#include <cstdint>

namespace sound {

// The card's base port (0: no card) and its memory size in bytes.
extern uint16_t GusBase;
extern uint32_t GusMem;

// Register and card memory access.
void GUSDelay();
void GUSPoke(int32_t Loc, uint8_t B);
uint8_t GUSPeek(int32_t Loc);

// Detection and initialisation.
int16_t initgus();
uint16_t GUSFind();
uint16_t get_env_base_gus();
int16_t GUSProbe(uint16_t base);
int32_t GUSFindMem();
void GUSReset();

// Voices.
void GUSSetVolume(uint8_t Voi, uint16_t Vol);
void GUSSetBalance(uint8_t V, uint8_t B);
void GUSSetFreq(uint8_t V, uint16_t F);
void GUSPlayVoice(uint8_t V, uint8_t Mode, int32_t VBegin, int32_t VStart, int32_t VEnd);
int32_t VoicePos(uint8_t V);
void GUSStopVoice(uint8_t V);
void GUSVoiceControl(uint8_t V, uint8_t B);

// WAV upload and playing.
extern int16_t DO_LOWMEM_IN_LOAD_PETIT_WAV;
int32_t loadpetitwav(int32_t addr, const char* nf, int32_t* freq);
void playonvoie(uint8_t V, int32_t Freq, int32_t deb, int32_t fin, uint8_t loop, uint8_t pingpong);
int32_t playpetitwav(const char* nf, uint8_t flagwait);

}  // namespace sound

namespace sound {
// Puts GusBase, GusMem and DO_LOWMEM_IN_LOAD_PETIT_WAV back to their values
// at program start, for a new run in the same process.
void reset_gus_globals();
}  // namespace sound
