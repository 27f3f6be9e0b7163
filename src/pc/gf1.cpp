/*
 * Emulates the GF1 on the port bus: the constructor checks the configuration and claims three port
 * ranges, port accesses go through the voice and register selects into the voice or global
 * registers, and render() mixes the active voices out of card memory into 16-bit stereo. Port
 * handlers and render() share mutex_, and every *_locked helper expects it already held. A byte
 * written to data low waits in data_word_ until a data-high byte or a word write commits it
 * through write_register_locked().
 */
#include "pc/gf1.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "pc/gf1_levels.h"
#include "pc/gf1_mix.h"
#include "pc/gf1_registers.h"

namespace pc {

namespace {

// 512 KB passes and gives 524288 bytes; 0, 300 (not a multiple of 256) and 1280 all throw.
uint32_t checked_memory_bytes(uint32_t memory_kb) {
  if (memory_kb == 0 || memory_kb > 1024 || memory_kb % 256 != 0) {
    throw std::invalid_argument("GF1 card memory must be 256, 512, 768 or 1024 KB, not " + std::to_string(memory_kb) +
                                " KB");
  }
  return memory_kb * 1024;
}

uint16_t checked_base(uint16_t base) {
  // 240h passes; 245h (not a multiple of 10h) and 290h throw.
  if (base < 0x200 || base > 0x280 || base % 0x10 != 0) {
    char text[80];
    std::snprintf(text, sizeof text, "GF1 base port must be 200h to 280h in steps of 10h, not %Xh", base);
    throw std::invalid_argument(text);
  }
  return base;
}

// The card sums its voices with no scaling: loud mixes clip at +-32767.
// Rounds to the nearest, halves upwards: shifted by 32768 the clamped values
// are positive, where truncation is a floor. With no branch and no aliasing,
// so that the compiler vectorises it.
inline int32_t to_output_sample(float x) {
  // Worked: 100.4 gives 32868.9, truncated to 32868, so 100; -0.5 gives exactly 32768, so 0
  // (halves go up); -40000 gives -7231, held at 1, so -32767, the same size as the top value 65535
  // - 32768.
  const int32_t shifted = static_cast<int32_t>(x + 32768.5f);  // sums stay far inside int32
  const int32_t low = shifted < 1 ? 1 : shifted;
  return (low > 65535 ? 65535 : low) - 32768;
}

// A block of fixed length, which the compiler vectorises at -O2 (its
// cheapest cost model takes no loop of unknown length).
constexpr int kOutputBlock = 64;

MARTELO_GF1_CLONES void to_output_block(const float* __restrict left, const float* __restrict right,
                                        int16_t* __restrict lr) {
  // Always converts all 64 frames, so the destination must hold 128 values; left frames land at
  // even indices and right frames at odd ones.
  for (int i = 0; i < kOutputBlock; ++i) {
    lr[2 * i] = static_cast<int16_t>(to_output_sample(left[i]));
    lr[2 * i + 1] = static_cast<int16_t>(to_output_sample(right[i]));
  }
}

}  // namespace

Gf1::Gf1(PortBus& bus, Gf1Config config)
    : base_(checked_base(config.base_port)),
      memory_bytes_(checked_memory_bytes(config.memory_kb)),
      dram_(gf1::kDramSize + gf1::kMixPadding, 0) {
  // The read-back high byte is CDh: bits 6-7 set and N - 1 = 13, matching the 14 voices
  // active_voices_ starts with.
  globals_[gf1::regs::kActiveVoices] = static_cast<uint16_t>((0xC0 | (gf1::kMinActiveVoices - 1)) << 8);
  // The mix control port and DRAM I/O are claimed alone, and voice select through data high as one
  // range; ports between them stay unclaimed.
  claims_.push_back(bus.claim(base_ + gf1::ports::kMixControl, base_ + gf1::ports::kMixControl, *this));
  claims_.push_back(bus.claim(base_ + gf1::ports::kVoiceSelect, base_ + gf1::ports::kDataHigh, *this));
  claims_.push_back(bus.claim(base_ + gf1::ports::kDramIo, base_ + gf1::ports::kDramIo, *this));
}

uint8_t Gf1::read8(uint16_t port) {
  std::lock_guard lock(mutex_);
  switch (port - base_) {
    case gf1::ports::kVoiceSelect:
      return voice_select_;
    case gf1::ports::kRegisterSelect:
      return register_select_;
    case gf1::ports::kDataLow:
      // read_register_locked() drops bit 7, so a register's read form reads the same register.
      return static_cast<uint8_t>(read_register_locked(register_select_) & 0xFF);
    case gf1::ports::kDataHigh:
      return static_cast<uint8_t>(read_register_locked(register_select_) >> 8);
    case gf1::ports::kDramIo:
      // With 256 KB fitted, address 40000h and above read 00h.
      return dram_address_ < memory_bytes_ ? dram_[dram_address_] : 0x00;
    default:
      return 0xFF;  // mix control is write-only
  }
}

void Gf1::write8(uint16_t port, uint8_t value) {
  std::lock_guard lock(mutex_);
  switch (port - base_) {
    case gf1::ports::kMixControl:
      mix_control_ = value;
      break;
    case gf1::ports::kVoiceSelect:
      voice_select_ = value;
      break;
    case gf1::ports::kRegisterSelect:
      register_select_ = value;
      // Clearing here makes a lone data-high write commit a low byte of 00h.
      data_word_ = 0;
      break;
    case gf1::ports::kDataLow:
      data_word_ = static_cast<uint16_t>((data_word_ & 0xFF00) | value);
      break;
    case gf1::ports::kDataHigh:
      data_word_ = static_cast<uint16_t>((data_word_ & 0x00FF) | (value << 8));
      // Only this byte commits; a data-low byte write just updates the held word.
      write_register_locked(register_select_, data_word_);
      break;
    case gf1::ports::kDramIo:
      if (dram_address_ < memory_bytes_) dram_[dram_address_] = value;
      break;
    default:
      break;
  }
}

uint16_t Gf1::read16(uint16_t port) {
  // Only data low takes a word as one register; every other port is left to PortDevice's own word
  // handling.
  if (port - base_ != gf1::ports::kDataLow) return PortDevice::read16(port);
  std::lock_guard lock(mutex_);
  return read_register_locked(register_select_);
}

void Gf1::write16(uint16_t port, uint16_t value) {
  if (port - base_ != gf1::ports::kDataLow) {
    PortDevice::write16(port, value);
    return;
  }
  std::lock_guard lock(mutex_);
  // Kept in data_word_ so that a later data-high byte write combines with this low byte.
  data_word_ = value;
  write_register_locked(register_select_, value);
}

uint16_t Gf1::read_register_locked(uint8_t reg) const {
  const uint8_t number = reg & 0x7F;
  // & 0x1F keeps voice_select_ within the 32 voices.
  if (number < gf1::kVoiceRegisters) return voices_[voice_select_ & 0x1F].read(number);
  return globals_[number];
}

void Gf1::write_register_locked(uint8_t reg, uint16_t data_word) {
  if (reg & gf1::regs::kReadForm) return;  // a read form: nothing to write
  // Past the read-form check reg is below 80h, so globals_[reg] stays within its 0x80 entries.
  if (reg < gf1::kVoiceRegisters) {
    voices_[voice_select_ & 0x1F].write(reg, data_word);
    return;
  }
  const auto byte = static_cast<uint8_t>(data_word >> 8);  // 8-bit registers
  globals_[reg] = data_word;
  switch (reg) {
    case gf1::regs::kActiveVoices:
      active_voices_ = gf1::active_voices_from_register(byte);
      break;
    case gf1::regs::kDramAddressLow:
      // 43h gives bits 0-15 and keeps 16-19; 44h's high byte gives 16-19. 1234h into 43h, then
      // 0A00h into 44h, sets 0A1234h.
      dram_address_ = (dram_address_ & 0xF0000) | data_word;
      break;
    case gf1::regs::kDramAddressHigh:
      dram_address_ = (dram_address_ & 0x0FFFF) | ((byte & 0x0F) << 16);
      break;
    case gf1::regs::kReset:
      // Leaving the master reset clears the DAC and IRQ bits, as the chip
      // does: a driver sets them with a second write.
      reset_ = (byte & gf1::reset::kRun) && !(reset_ & gf1::reset::kRun) ? byte & gf1::reset::kRun : byte;
      // The read-back holds reset_, not the written word, so the cleared bits read back cleared.
      globals_[reg] = static_cast<uint16_t>(reset_ << 8);
      // Any write with bit 0 clear resets the voices again, even while already held in reset.
      if (!(reset_ & gf1::reset::kRun)) master_reset_locked();
      break;
    default:
      break;
  }
}

void Gf1::master_reset_locked() {
  // Resets all 32 voices, not only the active ones.
  for (auto& voice : voices_) voice.master_reset();
}

bool Gf1::output_on_locked() const {
  return (reset_ & gf1::reset::kRun) && (reset_ & gf1::reset::kDacOn) &&
         !(mix_control_ & gf1::mix_control::kLineOutOff);
}

int Gf1::rate_hz() const {
  std::lock_guard lock(mutex_);
  return gf1::output_rate_hz(active_voices_);
}

bool Gf1::audible() const {
  std::lock_guard lock(mutex_);
  if (!output_on_locked()) return false;
  // Only voices below active_voices_ count, the same ones render mixes.
  return std::any_of(voices_.begin(), voices_.begin() + active_voices_,
                     [](const gf1::Voice& v) { return v.running(); });
}

void Gf1::render(int16_t* interleaved_lr, std::size_t frames) {
  // The lock is let go between chunks; with 512-frame chunks, 1200 frames render as 512, 512 and
  // 176.
  while (frames > 0) {
    const std::size_t n = std::min(frames, kChunkFrames);
    {
      std::lock_guard lock(mutex_);
      render_chunk_locked(interleaved_lr, static_cast<int>(n));
    }
    interleaved_lr += 2 * n;
    frames -= n;
  }
}

void Gf1::render_chunk_locked(int16_t* out, int frames) {
  // In reset the voices are not mixed, so their positions do not move.
  if (!(reset_ & gf1::reset::kRun)) {  // held in reset: nothing moves
    std::fill(out, out + 2 * frames, int16_t{0});
    return;
  }
  static_assert(kChunkFrames % kOutputBlock == 0);
  const int blocks = (frames + kOutputBlock - 1) / kOutputBlock;
  float left[kChunkFrames];
  float right[kChunkFrames];
  // Voices add into these buffers, so every block touched, including the partial last one, starts
  // at zero.
  std::fill(left, left + blocks * kOutputBlock, 0.0f);
  std::fill(right, right + blocks * kOutputBlock, 0.0f);
  // Voices are mixed before the output check so that their positions move on while the DAC or line
  // out is off.
  for (int v = 0; v < active_voices_; ++v) voices_[v].mix(dram_.data(), left, right, frames);
  // With the DAC or the line out off the voices still move, silently.
  if (!output_on_locked()) {
    std::fill(out, out + 2 * frames, int16_t{0});
    return;
  }
  // For 176 frames: whole = 2, blocks = 3; the third block converts all 64 frames into lr and
  // copies only 48 frames (96 values), so out is never written past `frames`.
  const int whole = frames / kOutputBlock;
  for (int b = 0; b < whole; ++b) {
    to_output_block(left + b * kOutputBlock, right + b * kOutputBlock, out + 2 * b * kOutputBlock);
  }
  if (whole < blocks) {
    int16_t lr[2 * kOutputBlock];
    to_output_block(left + whole * kOutputBlock, right + whole * kOutputBlock, lr);
    std::copy(lr, lr + 2 * (frames - whole * kOutputBlock), out + 2 * whole * kOutputBlock);
  }
}

uint8_t Gf1::peek_dram(uint32_t address) const {
  std::lock_guard lock(mutex_);
  // The address is masked before the fitted-size check, so bits above the card's address range are
  // dropped.
  const uint32_t a = address & gf1::kAddressMask;
  return a < memory_bytes_ ? dram_[a] : 0x00;
}

Gf1VoiceState Gf1::voice_state(int voice) const {
  std::lock_guard lock(mutex_);
  // at() throws std::out_of_range for a voice outside 0..31.
  const gf1::Voice& v = voices_.at(static_cast<std::size_t>(voice));
  // The position is in 1/1024 sample units: bits 10 up are the address, bits 1-9 the fraction;
  // 1403h gives address 5, fraction 1.
  const int32_t pos = v.position();
  return Gf1VoiceState{static_cast<uint32_t>(pos >> 10) & gf1::kAddressMask, static_cast<uint16_t>((pos >> 1) & 0x1FF),
                       v.control_byte(), v.running()};
}

}  // namespace pc
