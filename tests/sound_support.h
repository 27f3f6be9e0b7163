// Shared by the sound driver's tests: a bound virtual PC with the driver's
// globals at their start values, port trace expectations, a small scripted
// stand-in for the card, WAV files made on the spot in a temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pc/bus.h"
#include "pc/clock.h"
#include "pc/halt.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"
#include "support/temp_dir.h"

namespace pc {
inline void PrintTo(const PortAccess& a, std::ostream* os) {
  char text[48];
  std::snprintf(text, sizeof text, "%s%u %03Xh %s %04Xh", a.dir == PortAccess::Dir::In ? "in" : "out",
                static_cast<unsigned>(a.width), static_cast<unsigned>(a.port),
                a.dir == PortAccess::Dir::In ? "->" : "<-", static_cast<unsigned>(a.value));
  *os << text;
}
}  // namespace pc

namespace sound_test {

using Trace = std::vector<pc::PortAccess>;

// Builds an expected port sequence.
class Expect {
 public:
  Expect& out8(uint16_t port, uint8_t value) { return add(port, 8, value, pc::PortAccess::Dir::Out); }
  Expect& out16(uint16_t port, uint16_t value) { return add(port, 16, value, pc::PortAccess::Dir::Out); }
  Expect& in8(uint16_t port, uint8_t value) { return add(port, 8, value, pc::PortAccess::Dir::In); }
  Expect& in16(uint16_t port, uint16_t value) { return add(port, 16, value, pc::PortAccess::Dir::In); }
  // The driver's register sequences, relative to `base`.
  Expect& reg8(uint16_t base, uint8_t reg, uint8_t value) {
    return out8(static_cast<uint16_t>(base + 0x103), reg).out8(static_cast<uint16_t>(base + 0x105), value);
  }
  Expect& reg16(uint16_t base, uint8_t reg, uint16_t value) {
    return out8(static_cast<uint16_t>(base + 0x103), reg).out16(static_cast<uint16_t>(base + 0x104), value);
  }
  Expect& select(uint16_t base, uint8_t voice, int times) {
    for (int i = 0; i < times; ++i) out8(static_cast<uint16_t>(base + 0x102), voice);
    return *this;
  }
  // Seven reads of 300h, where nothing answers.
  Expect& delay() {
    for (int i = 0; i < 7; ++i) in8(0x300, 0xFF);
    return *this;
  }
  Trace trace() const { return accesses_; }

 private:
  Expect& add(uint16_t port, uint8_t width, uint16_t value, pc::PortAccess::Dir dir) {
    accesses_.push_back({port, width, value, dir});
    return *this;
  }
  Trace accesses_;
};

// Keeps a poll of the empty keyboard from waiting on the host; a read that
// must wait ends the run, since no key will come.
class NoKeys final : public pc::KeyFeed {
 public:
  void on_empty(pc::Keyboard& keyboard, bool waiting) override {
    if (waiting) keyboard.close_input();
  }
};

// A virtual PC bound for the test's life, with ULTRASND unset (whatever the
// host has) and the driver's and the bank's globals as at program start.
class SoundMachine {
 public:
  SoundMachine() {
    machine.console.set_mirror(nullptr);
    machine.keyboard.set_feed(&no_keys_);
    machine.environment.set("ULTRASND", std::nullopt);
    sound::reset_gus_globals();
    sound::reset_bank_globals();
  }
  ~SoundMachine() {
    sound::reset_gus_globals();
    sound::reset_bank_globals();
  }
  void set_ultrasnd(std::optional<std::string> value) { machine.environment.set("ULTRASND", std::move(value)); }

  pc::VirtualClock clock;
  pc::Machine machine{clock};

 private:
  NoKeys no_keys_;
  pc::MachineBinding bind_{machine};
};

// A stand-in for the GF1 with just what the driver reads back: card memory
// (fitted in `memory_bytes`, unfitted banks drop writes and read 00h), the
// registers as last written, and a scripted current position. Claims
// base + 000h and base + 102h..107h, as the card does.
class FakeGf1 final : public pc::PortDevice {
 public:
  FakeGf1(pc::PortBus& bus, uint16_t base, uint32_t memory_bytes = 0x100000)
      : dram(0x100000, 0),
        base_(base),
        fitted_(memory_bytes),
        mix_claim_(bus.claim(base, base, *this)),
        reg_claim_(bus.claim(static_cast<uint16_t>(base + 0x102), static_cast<uint16_t>(base + 0x107), *this)) {}

  uint8_t read8(uint16_t port) override {
    switch (port - base_) {
      case 0x105:
        return static_cast<uint8_t>(read_register() >> 8);
      case 0x104:
        return static_cast<uint8_t>(read_register());
      case 0x107:
        return dram_address_ < fitted_ ? dram[dram_address_] : 0x00;
      default:
        return 0xFF;
    }
  }
  uint16_t read16(uint16_t port) override {
    if (port - base_ == 0x104) return read_register();
    return PortDevice::read16(port);
  }
  void write8(uint16_t port, uint8_t value) override {
    switch (port - base_) {
      case 0x000:
        mix_control = value;
        break;
      case 0x102:
        voice_ = value & 0x1F;
        break;
      case 0x103:
        select_ = value;
        break;
      case 0x104:  // low half of a 16-bit register, committed by +105h
        low_byte_ = value;
        break;
      case 0x105:
        write_register(value, static_cast<uint16_t>(low_byte_ | (value << 8)));
        break;
      case 0x107:
        if (dram_address_ < fitted_) dram[dram_address_] = value;
        ++dram_writes;
        break;
      default:
        break;
    }
  }
  void write16(uint16_t port, uint16_t value) override {
    if (port - base_ == 0x104) {
      write_register(static_cast<uint8_t>(value >> 8), value);
    } else {
      PortDevice::write16(port, value);
    }
  }

  // Voice registers by write number (16-bit registers whole, 8-bit ones in
  // the low byte) and global registers by number.
  std::array<std::array<uint16_t, 16>, 32> voice{};
  std::array<uint16_t, 256> global{};
  uint8_t mix_control = 0x0B;
  std::vector<uint8_t> dram;
  int dram_writes = 0;
  // Positions (byte addresses) that successive reads of the current
  // location give; when it runs out, the location registers are read.
  std::deque<uint32_t> position_script;
  int position_reads = 0;

 private:
  static bool is_16bit(uint8_t reg) { return reg != 0x00 && reg != 0x0C && reg != 0x0E && reg != 0x44 && reg != 0x4C; }

  void write_register(uint8_t high, uint16_t word) {
    const uint16_t value = is_16bit(select_) ? word : high;
    if (select_ < 0x0E) {  // 0Eh and up are the card's own
      voice[voice_][select_] = value;
    } else {
      global[select_] = value;
      if (select_ == 0x43 || select_ == 0x44) {
        dram_address_ = ((global[0x44] & 0x0Fu) << 16) | global[0x43];
      }
    }
  }

  uint16_t read_register() {
    const auto reg = static_cast<uint8_t>(select_ & 0x7F);
    if (select_ < 0x80 || reg >= 0x10) return 0xFFFF;
    if (reg == 0x0A) {
      ++position_reads;
      uint32_t pos = (voice[voice_][0x0A] & 0x1FFFu) << 7 | voice[voice_][0x0B] >> 9;
      if (!position_script.empty()) {
        pos = position_script.front();
        position_script.pop_front();
      }
      latched_low_ = static_cast<uint16_t>((pos & 0x7F) << 9);
      return static_cast<uint16_t>(0xE000 | ((pos >> 7) & 0x1FFF));
    }
    if (reg == 0x0B) return latched_low_;
    if (reg == 0x00) return static_cast<uint16_t>(voice[voice_][0x00] << 8);  // read through data high
    return voice[voice_][reg];
  }

  uint16_t base_;
  uint32_t fitted_;
  uint8_t voice_ = 0;
  uint8_t select_ = 0;
  uint8_t low_byte_ = 0;
  uint16_t latched_low_ = 0;
  uint32_t dram_address_ = 0;

 public:
  // Declared last: the claims end before the card's state goes.
  pc::PortClaim mix_claim_;
  pc::PortClaim reg_claim_;
};

// A temporary directory of the test's own (tests/support), whose write()
// hands back the file's full name for the readers under test.
class TempDir : public testing_support::TempDir {
 public:
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    testing_support::TempDir::write(name, bytes);
    return file(name);
  }
  std::string file(const std::string& name) const { return (path() / name).string(); }
};

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(Bytes& b, uint32_t v) {
  put16(b, static_cast<uint16_t>(v));
  put16(b, static_cast<uint16_t>(v >> 16));
}
inline void put_text(Bytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }

// One RIFF chunk: tag, size, contents (padded to an even length).
inline Bytes chunk(const std::string& tag, const Bytes& contents) {
  Bytes b;
  put_text(b, tag);
  put32(b, static_cast<uint32_t>(contents.size()));
  b.insert(b.end(), contents.begin(), contents.end());
  if (contents.size() % 2 != 0) b.push_back(0);
  return b;
}

struct WavLayout {
  int16_t channels = 1;
  int32_t rate_hz = 22050;
  int16_t bits = 8;
  Bytes data;
  std::vector<Bytes> chunks_before_fmt;
  std::vector<Bytes> chunks_before_data;
  Bytes fmt_extra;                           // bytes after the 16-byte PCM block
  std::optional<uint32_t> data_size_field;  // else the data's true length
  Bytes trailer;                             // after the data chunk
};

inline Bytes wav_bytes(const WavLayout& layout) {
  Bytes body;
  put_text(body, "WAVE");
  for (const auto& c : layout.chunks_before_fmt) body.insert(body.end(), c.begin(), c.end());
  Bytes fmt;
  put16(fmt, 1);
  put16(fmt, static_cast<uint16_t>(layout.channels));
  put32(fmt, static_cast<uint32_t>(layout.rate_hz));
  const int frame_bytes = layout.channels * (layout.bits / 8);
  put32(fmt, static_cast<uint32_t>(layout.rate_hz * frame_bytes));
  put16(fmt, static_cast<uint16_t>(frame_bytes));
  put16(fmt, static_cast<uint16_t>(layout.bits));
  fmt.insert(fmt.end(), layout.fmt_extra.begin(), layout.fmt_extra.end());
  const Bytes fmt_chunk = chunk("fmt ", fmt);
  body.insert(body.end(), fmt_chunk.begin(), fmt_chunk.end());
  for (const auto& c : layout.chunks_before_data) body.insert(body.end(), c.begin(), c.end());
  put_text(body, "data");
  put32(body, layout.data_size_field.value_or(static_cast<uint32_t>(layout.data.size())));
  body.insert(body.end(), layout.data.begin(), layout.data.end());
  body.insert(body.end(), layout.trailer.begin(), layout.trailer.end());
  Bytes file;
  put_text(file, "RIFF");
  put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// `n` bytes counting up from `first`.
inline Bytes ramp(std::size_t n, uint8_t first = 0) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i);
  return b;
}

}  // namespace sound_test
