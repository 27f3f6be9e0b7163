// The card's mixer against a plain model of the chip that steps every voice
// one frame at a time: the mixer's runs, chunks and vector loops must give
// the same output to the bit, for every kind of voice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pc/gf1_levels.h"
#include "support/gf1_ports.h"

namespace {

using testing_support::Gf1Card;

// Register values for one voice; the test writes them through the ports and also hands them to
// ModelVoice, so the card and the model start from the same numbers.
struct VoiceSetup {
  uint8_t voice;
  uint32_t current;  // byte address, or sample address for 16-bit data
  uint32_t start;
  uint32_t end;
  // Frequency control: the step per frame in 1/1024 of a sample, with bit 0 ignored; 0400h is one
  // sample per frame.
  uint16_t fc;
  uint8_t control;
  uint8_t pan;
  uint16_t volume;
};

// The name becomes the test's name. Voices numbered at or above active_voices are still programmed
// but left out of the model, so voice 20 in a 20-voice scenario must not be heard.
struct Scenario {
  std::string name;
  int active_voices;
  std::vector<VoiceSetup> voices;
};

// One voice as the chip's documents describe it, a frame at a time.
class ModelVoice {
 public:
  // Positions are kept in 1/1024 of a sample (10 fractional bits), so a current of 100h becomes
  // 40000h.
  explicit ModelVoice(const VoiceSetup& s)
      : pos_(static_cast<int32_t>(s.current << 10)),
        start_(static_cast<int32_t>(s.start << 10)),
        end_(static_cast<int32_t>(s.end << 10)),
        step_(s.fc & 0xFFFE),
        control_(s.control) {
    const double volume = pc::gf1::volume_gain(s.volume);
    const auto pan = pc::gf1::pan_gains(s.pan);
    // 8-bit data is weighted 256 times more than 16-bit data so both reach the same range; the
    // /512 removes the interpolation scale that sample() adds.
    const double scale = (control_ & 0x04) ? 1.0 / 512.0 : 256.0 / 512.0;
    gain_left_ = static_cast<float>(volume * pan.left * scale);
    gain_right_ = static_cast<float>(volume * pan.right * scale);
  }

  // The 9-bit fraction is bits 1 to 9 of the position, and bit 0 is not reported. Running means
  // neither stop bit, 01h nor 02h, is set.
  pc::Gf1VoiceState state() const {
    return {static_cast<uint32_t>(pos_ >> 10) & 0xFFFFF, static_cast<uint16_t>((pos_ >> 1) & 0x1FF), control_,
            (control_ & 0x03) == 0};
  }

  // The current sample is mixed before the move, so a stopped voice still sounds at its held
  // position. A position equal to end, or to start when going down, already counts as past the
  // boundary.
  void add_frame(const std::vector<uint8_t>& dram, float& left, float& right) {
    const int32_t v = sample(dram);
    left += static_cast<float>(v) * gain_left_;
    right += static_cast<float>(v) * gain_right_;
    if (control_ & 0x03) return;  // stopped: held where it is
    const bool down = control_ & 0x40;
    pos_ += down ? -step_ : step_;
    if (down ? pos_ > start_ : pos_ < end_) return;
    // Without loop, the voice stops with bit 01h and is clamped to the boundary it passed.
    if (!(control_ & 0x08)) {
      control_ |= 0x01;
      pos_ = down ? start_ : end_;
    } else if (control_ & 0x10) {
      control_ ^= 0x40;
      // down still holds the old direction, so the overshoot is mirrored back from the boundary
      // that was crossed: a position 10h past end becomes 10h before it.
      pos_ = down ? 2 * start_ - pos_ : 2 * end_ - pos_;
    } else {
      // Forward loop: the overshoot carries over from the other end, so 10h past end lands 10h
      // after start. A step longer than the loop can leave the position past end, and later frames
      // wrap it again.
      pos_ = down ? end_ - (start_ - pos_) : start_ + (pos_ - end_);
    }
  }

 private:
  // Addresses wrap at 20 bits. For 16-bit data, the sample address keeps its bank bits (C0000h)
  // and doubles the rest, so sample 40100h reads the little-endian bytes at 40200h and 40201h.
  int32_t data(const std::vector<uint8_t>& dram, int32_t s) const {
    const uint32_t a = static_cast<uint32_t>(s) & 0xFFFFF;
    if (!(control_ & 0x04)) return static_cast<int8_t>(dram[a]);
    const uint32_t byte = (a & 0xC0000) | ((a & 0x1FFFF) << 1);
    return static_cast<int16_t>(dram[byte] | dram[byte + 1] << 8);
  }
  // Linear interpolation with a 9-bit fraction, in units of 1/512 sample: samples 10 and 20 at
  // fraction 256 give 10×512 + 10×256 = 7680, which is 15. The next sample is read even at the end
  // of a range, and at FFFFFh it wraps to 00000h.
  int32_t sample(const std::vector<uint8_t>& dram) const {
    const int32_t s = pos_ >> 10;
    const int32_t fraction = (pos_ >> 1) & 0x1FF;
    const int32_t s0 = data(dram, s);
    return s0 * 512 + (data(dram, s + 1) - s0) * fraction;
  }

  int32_t pos_, start_, end_, step_;
  uint8_t control_;
  float gain_left_, gain_right_;
};

// Adding 32768.5 moves the value into positive range, so the truncating cast rounds to nearest,
// and the clamp limits the output to -32767..32767. For example, -0.6 becomes 32767.9, truncates
// to 32767 and outputs -1, while 40000 clips to 32767.
int16_t to_output(float x) {
  const int32_t shifted = static_cast<int32_t>(x + 32768.5f);
  return static_cast<int16_t>(std::clamp(shifted, 1, 65535) - 32768);
}

class Gf1Reference : public ::testing::TestWithParam<Scenario> {};

TEST_P(Gf1Reference, MixerMatchesTheFrameByFrameModel) {
  const Scenario& scenario = GetParam();
  Gf1Card t;
  t.power_up(scenario.active_voices);
  // Noise in the places the voices play: bank 0's start, bank 1 (16-bit
  // data) and the top of card memory.
  std::mt19937 random(77);
  for (uint32_t base : {0x00000u, 0x40000u, 0xFF000u}) {
    std::vector<int8_t> noise(0x1000);
    for (int8_t& b : noise) b = static_cast<int8_t>(random());
    t.upload(base, noise);
  }
  // The model's copy of card memory, filled from the card itself; everything outside the three
  // noise regions stays zero in it.
  std::vector<uint8_t> dram(0x100000);
  for (uint32_t a : {0x00000u, 0x40000u, 0xFF000u}) {
    for (uint32_t i = 0; i < 0x1000; ++i) dram[a + i] = t.card.peek_dram(a + i);
  }

  std::vector<std::pair<uint8_t, ModelVoice>> model;
  for (const VoiceSetup& v : scenario.voices) {
    t.select_voice(v.voice);
    // Both stop bits are set first, then the registers go in a driver's order, and the control
    // byte comes last to set the voice going.
    t.write8(0x00, 0x03);
    t.write16(0x09, v.volume);
    t.write8(0x0C, v.pan);
    t.write16(0x01, v.fc);
    t.write_location(0x0A, v.current);
    t.write_location(0x02, v.start);
    t.write_location(0x04, v.end);
    t.write8(0x00, v.control);
    if (v.voice < scenario.active_voices) model.emplace_back(v.voice, ModelVoice(v));  // only active voices are mixed
  }

  // Pieces of every size around the mixer's chunks.
  std::vector<int> got;
  for (std::size_t n : {1u, 7u, 63u, 64u, 65u, 255u, 256u, 257u, 511u, 512u, 513u, 1024u, 2000u}) {
    std::vector<int16_t> lr(2 * n);
    t.card.render(lr.data(), n);
    got.insert(got.end(), lr.begin(), lr.end());
  }
  std::vector<int> want;
  // Float addition depends on order, so voices are added in scenario order, one frame at a time,
  // for the same 5528 frames the pieces above rendered.
  for (std::size_t frame = 0; frame < got.size() / 2; ++frame) {
    float left = 0.0f;
    float right = 0.0f;
    for (auto& [number, v] : model) v.add_frame(dram, left, right);
    want.push_back(to_output(left));
    want.push_back(to_output(right));
  }
  // A run of only zeros would trivially match a model of silent voices, so it is refused outright.
  ASSERT_NE(std::count(got.begin(), got.end(), 0), static_cast<std::ptrdiff_t>(got.size())) << "nothing sounded";
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i], want[i]) << (i % 2 ? "right" : "left") << ", frame " << i / 2;
  }
  // After the last frame, each modelled voice's address, fraction and control must agree as well;
  // bit 80h of control is left out of the comparison.
  for (const auto& [number, v] : model) {
    const pc::Gf1VoiceState card = t.card.voice_state(number);
    EXPECT_EQ(card.address, v.state().address) << "voice " << int(number);
    EXPECT_EQ(card.fraction, v.state().fraction) << "voice " << int(number);
    EXPECT_EQ(card.control & 0x7F, v.state().control & 0x7F) << "voice " << int(number);
  }
}

// Control bits: 04h 16-bit, 08h loop, 10h bidirectional, 40h decreasing,
// 02h stop (held).
const Scenario kScenarios[] = {
    {"OneShotAtOneSamplePerFrame", 14, {{0, 0x100, 0x100, 0x900, 0x0400, 0x00, 0, 0xFFF0}}},
    {"OneShotEndingInsideAChunk", 14, {{1, 0x100, 0x100, 0x1A3, 0x0226, 0x00, 15, 0xFFF0}}},
    {"ForwardLoopOddStep", 14, {{0, 0x200, 0x200, 0x2C5, 0x0351, 0x08, 3, 0xF800}}},
    {"OddFrequencyControl", 14, {{0, 0x200, 0x200, 0x2C5, 0x0353, 0x08, 11, 0xF800}}},
    {"BidirectionalSlow", 14, {{2, 0x300, 0x300, 0x340, 0x00C1, 0x18, 7, 0xE000}}},
    {"BidirectionalStartingDown", 14, {{2, 0x3F0, 0x300, 0x400, 0x0777, 0x58, 12, 0xFFF0}}},
    {"DecreasingLoop", 14, {{3, 0x480, 0x400, 0x500, 0x0500, 0x48, 5, 0xFFF0}}},
    {"DecreasingOneShot", 14, {{3, 0x8F0, 0x100, 0x900, 0x0600, 0x40, 9, 0xFFF0}}},
    {"FastStepsForward", 14, {{4, 0x100, 0x100, 0xF00, 0x12AB, 0x08, 2, 0xFFF0}}},
    {"JustPastTheShortSteps", 14, {{4, 0x100, 0x100, 0xF00, 0x12AD, 0x48, 6, 0xFFF0}}},
    {"FastStepsBidirectional", 14, {{4, 0x100, 0x100, 0xF00, 0x2F01, 0x18, 13, 0xFFF0}}},
    {"StepLongerThanTheLoop", 14, {{5, 0x600, 0x600, 0x60A, 0xFFFE, 0x08, 7, 0xFFF0}}},
    {"AtTheTopOfMemory", 14, {{6, 0xFF800, 0xFF000, 0xFFFFF, 0x0700, 0x18, 7, 0xFFF0}}},
    {"SixteenBitBidirectional", 14, {{7, 0x40100, 0x40100, 0x40700, 0x0333, 0x1C, 4, 0xFFF0}}},
    {"SixteenBitOneShotDown", 14, {{7, 0x407FF, 0x40010, 0x40800, 0x0401, 0x44, 10, 0xF000}}},
    {"HeldMidSample", 14, {{8, 0x123, 0x100, 0x200, 0x0400, 0x02, 1, 0xFFF0}}},
    {"FrequencyZero", 14, {{8, 0x123, 0x100, 0x200, 0x0000, 0x08, 14, 0xFFF0}}},
    {"SilentVoiceStillMoves", 14, {{9, 0x100, 0x100, 0x180, 0x0300, 0x00, 7, 0x0000},
                                   {10, 0x100, 0x100, 0x180, 0x0300, 0x00, 7, 0xFFF0}}},
    {"FourteenLoudVoicesClip", 14, {{0, 0x000, 0x000, 0xE00, 0x0400, 0x08, 7, 0xFFF0},
                                    {1, 0x010, 0x000, 0xE00, 0x0410, 0x08, 7, 0xFFF0},
                                    {2, 0x020, 0x000, 0xE00, 0x0420, 0x18, 7, 0xFFF0},
                                    {3, 0x030, 0x000, 0xE00, 0x0430, 0x08, 7, 0xFFF0},
                                    {4, 0x040, 0x000, 0xE00, 0x0440, 0x18, 7, 0xFFF0},
                                    {5, 0x050, 0x000, 0xE00, 0x0450, 0x08, 7, 0xFFF0},
                                    {6, 0x060, 0x000, 0xE00, 0x0460, 0x08, 7, 0xFFF0},
                                    {7, 0x070, 0x000, 0xE00, 0x0470, 0x08, 7, 0xFFF0},
                                    {8, 0x080, 0x000, 0xE00, 0x0480, 0x18, 7, 0xFFF0},
                                    {9, 0x090, 0x000, 0xE00, 0x0490, 0x08, 7, 0xFFF0},
                                    {10, 0x0A0, 0x000, 0xE00, 0x04A0, 0x08, 7, 0xFFF0},
                                    {11, 0x0B0, 0x000, 0xE00, 0x04B0, 0x08, 7, 0xFFF0},
                                    {12, 0x0C0, 0x000, 0xE00, 0x04C0, 0x18, 7, 0xFFF0},
                                    {13, 0x0D0, 0x000, 0xE00, 0x04D0, 0x08, 7, 0xFFF0}}},
    {"TwentyVoicesOfEveryKind", 20, {{0, 0x100, 0x100, 0x900, 0x0226, 0x00, 0, 0xFFF0},
                                     {1, 0x200, 0x200, 0x2C5, 0x0351, 0x08, 3, 0xF800},
                                     {2, 0x3F0, 0x300, 0x400, 0x0777, 0x58, 12, 0xFFF0},
                                     {4, 0x100, 0x100, 0xF00, 0x12AB, 0x08, 2, 0xFFF0},
                                     {6, 0xFF800, 0xFF000, 0xFFFFF, 0x0700, 0x18, 7, 0xFFF0},
                                     {7, 0x40100, 0x40100, 0x40700, 0x0333, 0x1C, 4, 0xFFF0},
                                     {8, 0x123, 0x100, 0x200, 0x0400, 0x02, 1, 0xFFF0},
                                     {15, 0x480, 0x400, 0x500, 0x0500, 0x48, 5, 0xC000},
                                     {19, 0x500, 0x500, 0xD00, 0x01FF, 0x18, 15, 0xFFF0},
                                     {20, 0x500, 0x500, 0xD00, 0x0400, 0x08, 15, 0xFFF0}}},
};

// Each scenario's name is used as the test name, so names must be distinct and made of characters
// gtest accepts.
INSTANTIATE_TEST_SUITE_P(Voices, Gf1Reference, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

}  // namespace
