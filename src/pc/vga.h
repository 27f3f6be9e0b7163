// The VGA: the mode 13h video window, the DAC (colour table), the text
// screen, and the video BIOS services the game calls through interrupt 10h.
//
// Ports:
//   3C7h  write: DAC read index (the next three reads of 3C9h return its red,
//         green, blue); read: DAC state (3 after a read index was set, 0 after
//         a write index)
//   3C8h  write: DAC write index (the next three writes of 3C9h set red,
//         green, blue; the entry changes when the third arrives); read: index
//   3C9h  DAC data; only the low 6 bits of a written value are kept; after the
//         third access the index moves to the next entry (255 wraps to 0)
//
// Video BIOS (interrupt 10h):
//   AX=0013h  mode 13h: clears the whole 64 KB window, loads the default palette
//   AX=0003h  mode 3: clears the text screen, loads the default palette
//   AX=101Bh  sums entries BX .. BX+CX-1 to grey: 30 % red, 59 % green, 11 % blue
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "pc/bus.h"
#include "pc/text_screen.h"

namespace pc {

using Palette = std::array<uint8_t, 768>;  // 256 x (red, green, blue), 0..63

// The palette the VGA BIOS loads on a mode set (16 EGA colours, 16 greys,
// 216 hues in three intensities and saturations, 8 blacks).
const Palette& vga_default_palette();

struct BiosRegs {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
};

class Vga final : public PortDevice {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
  static constexpr std::size_t kWindowSize = 0x10000;
  static constexpr std::size_t kShownSize = kWidth * kHeight;
  static constexpr int kTextMode = 0x03;
  static constexpr int kGraphicsMode = 0x13;

  explicit Vga(PortBus& bus);

  // Segment A000h. The game writes it directly; a frontend reads it while the
  // game runs, as the VGA's scan-out did.
  uint8_t* window() { return window_.data(); }
  const uint8_t* window() const { return window_.data(); }

  TextScreen& text() { return text_; }
  const TextScreen& text() const { return text_; }

  int mode() const { return mode_.load(std::memory_order_acquire); }

  // Interrupt 10h.
  void int10(BiosRegs& regs);
  void set_mode(int mode);
  void sum_to_grey(uint16_t first, uint16_t count);

  // The colour table as it stands.
  Palette dac() const;
  uint64_t dac_version() const { return dac_version_.load(std::memory_order_acquire); }

  // Told on every mode set, before the mode changes (the old picture is
  // still in the window); the headless screenshot hooks in here.
  void on_mode_set(std::function<void(int old_mode, int new_mode)> observer);

  uint8_t read8(uint16_t port) override;
  void write8(uint16_t port, uint8_t value) override;

 private:
  void load_palette_locked(const Palette& palette);

  PortClaim claim_;
  std::array<uint8_t, kWindowSize> window_{};
  TextScreen text_;
  std::atomic<int> mode_{kTextMode};
  std::function<void(int, int)> mode_observer_;

  mutable std::mutex dac_mutex_;
  Palette dac_{};
  uint8_t write_index_ = 0;
  uint8_t read_index_ = 0;
  int write_component_ = 0;
  int read_component_ = 0;
  std::array<uint8_t, 3> pending_{};
  bool reading_ = false;
  std::atomic<uint64_t> dac_version_{0};
};

}  // namespace pc
