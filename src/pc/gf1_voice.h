// One voice of the GF1: its registers and the way it plays card memory.
//
// Registers (write number; the card reads them back at number + 80h). The
// value is the data word as it reached the card: 8-bit registers take its
// high byte (the data high port).
//   00h  control, 8-bit: bit 0 stopped, 1 stop, 2 16-bit data, 3 loop,
//        4 bidirectional loop, 5 IRQ enable, 6 decreasing, 7 IRQ pending.
//        The voice runs while bits 0 and 1 are both clear.
//   01h  frequency control, 16-bit: (FC >> 1) / 512 samples per output
//        frame; bit 0 is unused by the chip (kept for the read-back only),
//        so FC 0001h never moves
//   02h/03h start, 04h/05h end, 0Ah/0Bh current location, 16-bit pairs:
//        high word bits 0-12 = address bits 7-19, low word bits 9-15 =
//        address bits 0-6, bits 0-8 = fraction of a sample
//   09h  current volume, 16-bit: 12-bit logarithmic level in bits 4-15
//   0Ch  pan, 8-bit: 0 (left) .. 15 (right)
//   06h-08h, 0Dh  volume ramp: kept and read back, no effect (no ramps are
//        emulated)
//
// 16-bit data (control bit 2) uses the card's address translation: the
// location registers then count 16-bit samples, and sample s lives at byte
// (s & C0000h) | ((s & 1FFFFh) << 1), little-endian, inside its 256 KB bank.
#pragma once

#include <array>
#include <cstdint>

#include "pc/gf1_registers.h"

namespace pc::gf1 {

constexpr uint32_t kDramSize = 0x100000;  // 20 address bits
constexpr uint32_t kAddressMask = kDramSize - 1;
constexpr int kMaxMixFrames = 512;  // frames a voice mixes in one call

class Voice {
 public:
  Voice();

  // Register access with the write number (00h..0Dh).
  void write(uint8_t reg, uint16_t data_word);
  uint16_t read(uint8_t reg) const;

  // What a master reset does to a voice: stopped, silent, centred.
  void master_reset();

  bool running() const { return (control_ & (control::kStopped | control::kStop)) == 0; }
  uint8_t control_byte() const { return control_; }
  // Current location in 1/1024 sample: address << 10 | fraction << 1, the
  // units of the frequency control (whose bit 0, like this one, stays 0).
  int32_t position() const { return pos_; }
  // The step of one output frame in the same units.
  int32_t speed() const { return frequency_ & 0xFFFE; }

  // Adds `frames` (at most kMaxMixFrames) output frames of this voice to the
  // accumulators and moves it on. `dram` is the 1 MB of card memory and
  // kMixPadding zero bytes after it. A stopped voice still outputs the
  // sample it rests on: the chip mixes every active voice, stopped or not.
  void mix(const uint8_t* dram, float* left, float* right, int frames);

 private:
  void update_gains();
  int sample_at(const uint8_t* dram, int32_t pos) const;
  void on_boundary();

  std::array<uint16_t, kVoiceRegisters> written_{};  // read-back of plain registers
  uint8_t control_ = control::kStopped;
  uint16_t frequency_ = 0;
  int32_t start_ = 0;
  int32_t end_ = 0;
  int32_t pos_ = 0;
  uint16_t volume_ = 0;
  uint8_t pan_ = 7;
  // Volume x pan x data scale, so that an interpolated sample in 1/512 steps
  // becomes 16-bit output with one multiply a side.
  float gain_left_ = 0.0f;
  float gain_right_ = 0.0f;
};

}  // namespace pc::gf1
