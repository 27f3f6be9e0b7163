// GUS: the operations on one voice.
// Voice registers: 00h control (read form 80h), 01h frequency, 02h/03h start
// location, 04h/05h end location, 09h current volume, 0Ah/0Bh current
// location (read form 8Ah/8Bh), 0Ch pan. A location is two words: high =
// address bits 7-19 in bits 0-12, low = address bits 0-6 in bits 9-15 (bits
// 0-8 are the fraction). Also: mix control at +000h, 4Ch reset.
#include "game/sound/gf1_regs.h"
#include "game/sound/gus.h"

namespace sound {

namespace {

// Line out on (its bit clear), line in off.
constexpr uint8_t kMixOutputOn = gf1::mix_control::kLineInOff;
constexpr uint8_t kResetRunOutput = gf1::reset::kRun | gf1::reset::kDacOn;
constexpr uint8_t kControlStoppedStop = gf1::control::kStopped | gf1::control::kStop;
constexpr uint8_t kControlIrqEnable = gf1::control::kIrqEnable;

uint16_t location_high(int32_t addr) { return static_cast<uint16_t>((addr >> 7) & 0x1FFF); }
uint16_t location_low(int32_t addr) { return static_cast<uint16_t>((addr & 0x7F) << 9); }

}  // namespace

void GUSSetVolume(uint8_t Voi, uint16_t Vol) {
  gf1::select_voice(GusBase, Voi, 3);
  gf1::write16(GusBase, gf1::kVolume, Vol);
}

void GUSSetBalance(uint8_t V, uint8_t B) {
  gf1::select_voice(GusBase, V, 3);
  gf1::write8(GusBase, gf1::kPan, B);
}

void GUSSetFreq(uint8_t V, uint16_t F) {
  gf1::select_voice(GusBase, V, 3);
  gf1::write16(GusBase, gf1::kFrequency, F);
}

void GUSPlayVoice(uint8_t V, uint8_t Mode, int32_t VBegin, int32_t VStart, int32_t VEnd) {
  gf1::select_voice(GusBase, V, 2);
  gf1::write16(GusBase, gf1::kCurrentHigh, location_high(VBegin));
  gf1::write16(GusBase, gf1::kCurrentLow, location_low(VBegin));
  gf1::write16(GusBase, gf1::kStartHigh, location_high(VStart));
  gf1::write16(GusBase, gf1::kStartLow, location_low(VStart));
  gf1::write16(GusBase, gf1::kEndHigh, location_high(VEnd));
  gf1::write16(GusBase, gf1::kEndLow, location_low(VEnd));
  gf1::write8(GusBase, gf1::kVoiceControl, Mode);
  dos::outp(gf1::port(GusBase, gf1::kMixControl), kMixOutputOn);
  gf1::write8(GusBase, gf1::kReset, kResetRunOutput);
}

// Bits 13-15 of the high word read back as ones on the card; subtracting
// E000h (rather than masking) is how the driver has always removed them.
int32_t VoicePos(uint8_t V) {
  gf1::select_voice(GusBase, V, 3);
  const uint16_t high = gf1::read16(GusBase, gf1::kCurrentHigh | gf1::kReadForm);
  const uint16_t low = gf1::read16(GusBase, gf1::kCurrentLow | gf1::kReadForm);
  const uint32_t high_bits = static_cast<uint16_t>(high - 0xE000);
  return static_cast<int32_t>(high_bits * 128u + (low >> 9));
}

void GUSStopVoice(uint8_t V) {
  gf1::select_voice(GusBase, V, 3);
  const uint8_t control = gf1::read8(GusBase, gf1::kVoiceControl | gf1::kReadForm);
  const auto stopped = static_cast<uint8_t>((control & ~kControlIrqEnable) | kControlStoppedStop);
  gf1::write8(GusBase, gf1::kVoiceControl, stopped);
  GUSDelay();
  gf1::write8(GusBase, gf1::kVoiceControl, stopped);
}

void GUSVoiceControl(uint8_t V, uint8_t B) {
  gf1::select_voice(GusBase, V, 2);
  gf1::write8(GusBase, gf1::kVoiceControl, B);
}

}  // namespace sound
