/*
 * Models the VGA's DAC colour table, its video window and its text screen. The constructor claims
 * ports 3C7h to 3C9h, so DAC reads and writes arrive through read8 and write8. int10 sends BIOS
 * calls on to set_mode and sum_to_grey. All DAC state is guarded by dac_mutex_, and each change to
 * the table bumps dac_version_ so a frontend knows when to fetch it again with dac(). The default
 * palette is built once and reloaded on every mode set.
 */
#include "pc/vga.h"

#include <algorithm>

namespace pc {

namespace {

Palette build_default_palette() {
  Palette p{};
  auto set = [&p](int i, int r, int g, int b) {
    p[i * 3] = static_cast<uint8_t>(r);
    p[i * 3 + 1] = static_cast<uint8_t>(g);
    p[i * 3 + 2] = static_cast<uint8_t>(b);
  };
  // 0-15: the EGA colours (brown is 42, 21, 0).
  static constexpr int ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                     {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                     {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                     {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i) set(i, ega[i][0], ega[i][1], ega[i][2]);
  // 16-31: a grey ramp.
  static constexpr int greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) set(16 + i, greys[i], greys[i], greys[i]);
  // 32-247: 24 hues around the colour circle (blue, magenta, red, yellow,
  // green, cyan), for three intensities each in three saturations. Each
  // level list runs from the weakest to the strongest component value.
  static constexpr int levels[9][5] = {
      {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  // Each hue as indices into a level list, for red, green and blue.
  static constexpr int hues[24][3] = {
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  // Nine level lists times 24 hues fill 216 entries, 32 to 247. For example, the first list {0,
  // 16, 31, 47, 63} with hue {1, 0, 4} gives entry 33 = (16, 0, 63).
  int index = 32;
  for (const auto& lv : levels) {
    for (const auto& h : hues) set(index++, lv[h[0]], lv[h[1]], lv[h[2]]);
  }
  // 248-255 stay black.
  return p;
}

}  // namespace

const Palette& vga_default_palette() {
  // As a function-local static, the palette is built on the first call only, and C++ makes that
  // first initialisation thread-safe.
  static const Palette palette = build_default_palette();
  return palette;
}

Vga::Vga(PortBus& bus) : claim_(bus.claim(0x3C7, 0x3C9, *this)) {
  dac_ = vga_default_palette();
}

void Vga::on_mode_set(std::function<void(int, int)> observer) { mode_observer_ = std::move(observer); }

void Vga::int10(BiosRegs& regs) {
  if (regs.ax == 0x0013 || regs.ax == 0x0003) {
    set_mode(regs.ax);
  } else if (regs.ax == 0x101B) {
    sum_to_grey(regs.bx, regs.cx);
  }
  // Other services are not part of this machine: ignored, as an absent BIOS
  // function returns without effect.
}

void Vga::set_mode(int mode) {
  // The observer runs before the window is cleared and before mode_ changes, so it still sees the
  // old picture and the old mode.
  if (mode_observer_) mode_observer_(this->mode(), mode);
  if (mode == kGraphicsMode) std::fill(window_.begin(), window_.end(), 0);
  if (mode == kTextMode) text_.clear();
  {
    std::lock_guard lock(dac_mutex_);
    load_palette_locked(vga_default_palette());
  }
  // The mode is stored last with release order, so a reader whose acquire load sees the new mode
  // also sees the cleared screen and the reloaded palette.
  mode_.store(mode, std::memory_order_release);
}

void Vga::sum_to_grey(uint16_t first, uint16_t count) {
  std::lock_guard lock(dac_mutex_);
  for (uint32_t n = 0; n < count; ++n) {
    // The index wraps through & 0xFF: first 250 with count 10 covers entries 250 to 255, then 0 to
    // 3.
    const std::size_t i = ((first + n) & 0xFF) * 3;
    // The BIOS's weights, 77 + 151 + 28 = 256, rounded.
    const int grey = (77 * dac_[i] + 151 * dac_[i + 1] + 28 * dac_[i + 2] + 128) >> 8;
    dac_[i] = dac_[i + 1] = dac_[i + 2] = static_cast<uint8_t>(grey);
  }
  dac_version_.fetch_add(1, std::memory_order_release);
}

Palette Vga::dac() const {
  std::lock_guard lock(dac_mutex_);
  return dac_;
}

void Vga::load_palette_locked(const Palette& palette) {
  dac_ = palette;
  dac_version_.fetch_add(1, std::memory_order_release);
}

uint8_t Vga::read8(uint16_t port) {
  std::lock_guard lock(dac_mutex_);
  switch (port) {
    case 0x3C7:
      return reading_ ? 0x03 : 0x00;
    case 0x3C8:
      return write_index_;
    case 0x3C9: {
      // read_index_ is 8 bits, so incrementing past 255 wraps to 0; the largest offset is 255 * 3
      // + 2 = 767, inside the 768-byte table.
      const uint8_t value = dac_[read_index_ * 3 + read_component_];
      if (++read_component_ == 3) {
        read_component_ = 0;
        ++read_index_;
      }
      return value;
    }
    default:
      return 0xFF;
  }
}

void Vga::write8(uint16_t port, uint8_t value) {
  std::lock_guard lock(dac_mutex_);
  switch (port) {
    case 0x3C7:
      read_index_ = value;
      read_component_ = 0;
      reading_ = true;
      break;
    case 0x3C8:
      write_index_ = value;
      write_component_ = 0;
      reading_ = false;
      break;
    case 0x3C9:
      // Keeps the low 6 bits, so 0xFF is stored as 63.
      pending_[write_component_] = value & 0x3F;
      if (++write_component_ == 3) {
        // The entry changes only after all three components have arrived. write_index_ then moves
        // on and wraps from 255 to 0.
        std::copy(pending_.begin(), pending_.end(), dac_.begin() + write_index_ * 3);
        write_component_ = 0;
        ++write_index_;
        dac_version_.fetch_add(1, std::memory_order_release);
      }
      break;
    default:
      break;
  }
}

}  // namespace pc
