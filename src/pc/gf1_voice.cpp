#include "pc/gf1_voice.h"

#include <algorithm>

#include "pc/gf1_levels.h"
#include "pc/gf1_mix.h"

namespace pc::gf1 {

namespace {

// Location registers into 1/1024 sample units (see Voice::position).
int32_t with_high_word(int32_t loc, uint16_t word) {
  return (loc & 0x1FFFF) | (static_cast<int32_t>(word & 0x1FFF) << 17);
}
int32_t with_low_word(int32_t loc, uint16_t word) { return (loc & ~0x1FFFF) | (static_cast<int32_t>(word) << 1); }

struct Bytes8 {
  static int fetch(const uint8_t* dram, int32_t s) {
    return static_cast<int8_t>(dram[static_cast<uint32_t>(s) & kAddressMask]);
  }
};

struct Words16 {
  static int fetch(const uint8_t* dram, int32_t s) {
    const uint32_t a = static_cast<uint32_t>(s) & kAddressMask;
    const uint32_t byte = (a & 0xC0000) | ((a & 0x1FFFF) << 1);
    return static_cast<int16_t>(dram[byte] | (dram[byte + 1] << 8));
  }
};

// The sample at `pos`, interpolated towards the next one with the 9-bit
// fraction, in 1/512 steps of a data sample.
template <typename Data>
inline int interpolated(const uint8_t* dram, int32_t pos) {
  const int32_t s = pos >> 10;
  const int fraction = (pos >> 1) & 0x1FF;
  const int s0 = Data::fetch(dram, s);
  const int s1 = Data::fetch(dram, s + 1);
  return s0 * 512 + (s1 - s0) * fraction;
}

// The plain loop, for runs the mixer's fast loop does not take: `frames`
// frames with no end or start reached on the way, as interpolated samples.
template <typename Data>
int32_t play_run(const uint8_t* dram, int32_t* mono, int frames, int32_t pos, int32_t step) {
  for (int i = 0; i < frames; ++i) {
    mono[i] = interpolated<Data>(dram, pos);
    pos = static_cast<int32_t>(static_cast<uint32_t>(pos) + static_cast<uint32_t>(step));
  }
  return pos;
}

}  // namespace

Voice::Voice() { master_reset(); }

void Voice::master_reset() {
  control_ = control::kStopped;
  volume_ = 0;
  pan_ = 7;
  written_[regs::kPan] = static_cast<uint16_t>(pan_ << 8);
  update_gains();
}

void Voice::write(uint8_t reg, uint16_t data_word) {
  const auto byte = static_cast<uint8_t>(data_word >> 8);
  switch (reg) {
    case regs::kVoiceControl:
      // The position freezes at once when bit 0 or 1 is written; nothing is
      // faded, so cutting a voice clicks, as on the card.
      control_ = byte;
      update_gains();
      break;
    case regs::kFrequency:
      frequency_ = data_word;
      break;
    case regs::kStartHigh:
      start_ = with_high_word(start_, data_word);
      break;
    case regs::kStartLow:
      start_ = with_low_word(start_, data_word);
      break;
    case regs::kEndHigh:
      end_ = with_high_word(end_, data_word);
      break;
    case regs::kEndLow:
      end_ = with_low_word(end_, data_word);
      break;
    case regs::kVolume:
      volume_ = data_word & 0xFFF0;  // the chip keeps 12 bits
      update_gains();
      break;
    case regs::kCurrentHigh:
      pos_ = with_high_word(pos_, data_word);
      break;
    case regs::kCurrentLow:
      pos_ = with_low_word(pos_, data_word);
      break;
    case regs::kPan:
      pan_ = byte & 0x0F;
      update_gains();
      break;
    default:
      break;  // volume ramp registers: kept below, no effect
  }
  if (reg < kVoiceRegisters) written_[reg] = data_word;
}

uint16_t Voice::read(uint8_t reg) const {
  switch (reg) {
    case regs::kVoiceControl:
      return static_cast<uint16_t>(control_ << 8);
    case regs::kFrequency:
      return frequency_;
    case regs::kVolume:
      return volume_;
    // Bits 13-15 of the location high word are undefined in the chip's
    // documents; the game's driver subtracts E000h, so they read as ones.
    case regs::kCurrentHigh:
      return static_cast<uint16_t>(0xE000 | ((pos_ >> 17) & 0x1FFF));
    case regs::kCurrentLow:
      return static_cast<uint16_t>((pos_ >> 1) & 0xFFFF);
    default:
      return reg < kVoiceRegisters ? written_[reg] : 0;
  }
}

void Voice::update_gains() {
  const double volume = volume_gain(volume_);
  const PanGains pan = pan_gains(pan_);
  // Interpolated samples come in 1/512 steps: 8-bit data is widened to 16
  // bits (x 256), 16-bit data is taken as it is.
  const double scale = (control_ & control::k16Bit) ? 1.0 / 512.0 : 256.0 / 512.0;
  gain_left_ = static_cast<float>(volume * pan.left * scale);
  gain_right_ = static_cast<float>(volume * pan.right * scale);
}

int Voice::sample_at(const uint8_t* dram, int32_t pos) const {
  return (control_ & control::k16Bit) ? interpolated<Words16>(dram, pos) : interpolated<Bytes8>(dram, pos);
}

void Voice::mix(const uint8_t* dram, float* left, float* right, int frames) {
  const bool silent = gain_left_ == 0.0f && gain_right_ == 0.0f;
  int done = 0;
  while (done < frames) {
    if (!running()) {
      // Held: the sample under the frozen position, every frame.
      const int32_t v = silent ? 0 : sample_at(dram, pos_);
      if (v == 0) return;
      const auto sample = static_cast<float>(v);
      const float add_left = sample * gain_left_;
      const float add_right = sample * gain_right_;
      for (int i = done; i < frames; ++i) {
        left[i] += add_left;
        right[i] += add_right;
      }
      return;
    }
    // Play up to the frame whose step reaches the end (or the start going
    // down), so that the inner loop needs no test.
    const bool down = (control_ & control::kDecreasing) != 0;
    const int64_t distance = down ? int64_t{pos_} - start_ : int64_t{end_} - pos_;
    const int32_t speed = this->speed();
    int64_t run = frames - done;
    if (distance <= 0) {
      run = 1;
    } else if (speed != 0) {
      run = std::min<int64_t>(run, (distance + speed - 1) / speed);
    }
    const int n = static_cast<int>(run);
    const int32_t step = down ? -speed : speed;
    const auto upos = static_cast<uint32_t>(pos_);
    const auto ustep = static_cast<uint32_t>(step);
    const int32_t last = static_cast<int32_t>(upos + ustep * static_cast<uint32_t>(n - 1));
    const bool in_range = std::min(pos_, last) >= 0 && (std::max(pos_, last) >> 10) + 1 < int32_t{kDramSize};
    if (silent) {
      pos_ = static_cast<int32_t>(upos + ustep * static_cast<uint32_t>(n));  // moves on all the same
    } else if (!(control_ & control::k16Bit) && in_range) {
      pos_ = static_cast<int32_t>(
          mix_8bit_run(dram, left + done, right + done, n, upos, ustep, gain_left_, gain_right_));
    } else {
      int32_t mono[kMaxMixFrames];
      pos_ = (control_ & control::k16Bit) ? play_run<Words16>(dram, mono, n, pos_, step)
                                          : play_run<Bytes8>(dram, mono, n, pos_, step);
      mix_samples(mono, left + done, right + done, n, gain_left_, gain_right_);
    }
    done += n;
    if (down ? pos_ <= start_ : pos_ >= end_) on_boundary();
  }
}

void Voice::on_boundary() {
  if (control_ & control::kIrqEnable) control_ |= control::kIrqPending;
  const bool down = (control_ & control::kDecreasing) != 0;
  if (!(control_ & control::kLoop)) {
    // Held on the end address, whose byte keeps sounding (see mix()).
    control_ |= control::kStopped;
    pos_ = down ? start_ : end_;
    return;
  }
  const bool bidirectional = (control_ & control::kBidirectional) != 0;
  // One reflection or wrap per frame, as the chip checks once per frame: a
  // step longer than the loop lands outside it and is caught next frame. A
  // bidirectional turn mirrors the overshoot, so at FC 0400h the end sample
  // sounds once on the way down, as the start does on the way up.
  if (down) {
    const int32_t overshoot = start_ - pos_;
    if (bidirectional) {
      control_ &= ~control::kDecreasing;
      pos_ = start_ + overshoot;
    } else {
      pos_ = end_ - overshoot;
    }
  } else {
    const int32_t overshoot = pos_ - end_;
    if (bidirectional) {
      control_ |= control::kDecreasing;
      pos_ = end_ - overshoot;
    } else {
      pos_ = start_ + overshoot;
    }
  }
}

}  // namespace pc::gf1
