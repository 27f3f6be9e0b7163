// The Gravis UltraSound's GF1 chip and its card memory, on the port bus, with
// the mixer that turns its voices into 16-bit stereo.
//
// Ports and registers by name: gf1_registers.h. What the card does with them:
//   mix control  write-only (reads float); power-on 0Bh: the line out is off
//                until a driver writes 01h.
//   data low     a word access reads or writes the whole register; a byte
//                written here is held until the data high byte arrives
//   data high    8-bit registers; a byte written here commits the register
//                (with the held low byte for a 16-bit register)
//   DRAM I/O     the byte of card memory at the DRAM address; the address
//                does not move on
// Not decoded, so open bus (FFh) on a read: base+006h..00Fh (IRQ status,
// timers, IRQ/DMA control), base+100h/101h (MIDI) and base+106h (the mixer
// chip of later boards; early boards float here too).
//
// Registers (bit 7 of the number, the read form, is ignored on a read and a
// write with it set is dropped):
//   00h-0Dh  the selected voice's registers (see gf1_voice.h); 8Ah reads
//            with bits 13-15 set because the game's driver subtracts E000h
//   0Eh      active voices: N held to 14..32; sets the output rate; only
//            voices below N are mixed
//   43h/44h  DRAM address bits 0-15 / bits 16-19
//   4Ch      reset: bit 0 run (0 = master reset: every voice stopped,
//            volume 0, pan 7), bit 1 DAC output on, bit 2 master IRQ on.
//            Audio comes out while bits 0 and 1 are set and the mix
//            control's line out is on; voices move while bit 0 is set.
//            The write that takes bit 0 from 0 to 1 clears bits 1 and 2
//            (00h then 07h reads back 01h): drivers write 01h, then 07h.
//   Others   accepted and read back, no effect (DMA, timers, sampling, ramps);
//            no interrupt is ever raised, a voice only sets its pending bit
// Power-on: held in master reset, 14 active voices, mix control 0Bh.
// Selecting a register clears the held data word, so a lone data-high write
// to a 16-bit register commits a low byte of 00h.
//
// Card memory: 256 KB banks from address 0, starting zeroed. Addresses
// beyond the fitted banks drop writes and read 00h (no mirroring).
//
// Time: the card's time is the audio it has rendered; whoever owns the audio
// output calls render(). Port accesses (game thread) and render() (audio
// thread) share one lock; render() takes it once a chunk of 512 frames
// (a few microseconds of work), so a port access never waits longer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "pc/bus.h"
#include "pc/gf1_levels.h"
#include "pc/gf1_voice.h"

namespace pc {

struct Gf1Config {
  uint16_t base_port = 0x240;  // 200h..280h in steps of 10h
  uint32_t memory_kb = 1024;   // 256, 512, 768 or 1024
};

// What a test or a frontend may look at in one voice.
struct Gf1VoiceState {
  uint32_t address;   // byte address (sample number for 16-bit data)
  uint16_t fraction;  // 9 bits
  uint8_t control;
  bool running;
};

class Gf1 final : public PortDevice {
 public:
  static constexpr int kVoices = 32;

  // Throws std::invalid_argument for a memory size or base port the card
  // cannot have.
  Gf1(PortBus& bus, Gf1Config config);
  Gf1(const Gf1&) = delete;
  Gf1& operator=(const Gf1&) = delete;

  uint8_t read8(uint16_t port) override;
  void write8(uint16_t port, uint8_t value) override;
  uint16_t read16(uint16_t port) override;
  void write16(uint16_t port, uint16_t value) override;

  // The mixer, pulled by the audio output.
  int rate_hz() const;
  // Renders `frames` frames (left, right) at rate_hz() and moves the voices on.
  void render(int16_t* interleaved_lr, std::size_t frames);
  // Some mixed voice is running and the output is on: the frontend renders
  // the tail after the game ends until this turns false.
  bool audible() const;

  // Read-only views for tests and frontends.
  uint16_t base_port() const { return base_; }
  uint32_t memory_bytes() const { return memory_bytes_; }
  uint8_t peek_dram(uint32_t address) const;
  Gf1VoiceState voice_state(int voice) const;

 private:
  static constexpr std::size_t kChunkFrames = gf1::kMaxMixFrames;

  uint16_t read_register_locked(uint8_t reg) const;
  void write_register_locked(uint8_t reg, uint16_t data_word);
  void master_reset_locked();
  bool output_on_locked() const;
  void render_chunk_locked(int16_t* out, int frames);

  uint16_t base_;
  uint32_t memory_bytes_;
  std::vector<PortClaim> claims_;

  mutable std::mutex mutex_;
  std::vector<uint8_t> dram_;  // all 1 MB and a zero tail; only the fitted banks are written
  std::array<gf1::Voice, kVoices> voices_;
  std::array<uint16_t, 0x80> globals_{};  // read-back of global registers
  uint8_t mix_control_ = 0x0B;
  uint8_t voice_select_ = 0;
  uint8_t register_select_ = 0;
  uint16_t data_word_ = 0;
  uint32_t dram_address_ = 0;
  uint8_t reset_ = 0x00;  // power-on: held in master reset
  int active_voices_ = gf1::kMinActiveVoices;
};

}  // namespace pc
