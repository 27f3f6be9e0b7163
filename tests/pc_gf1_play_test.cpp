// The GF1 card's voices and mixer: what comes out of render().
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "pc/gf1_levels.h"
#include "support/gf1_ports.h"

namespace {

using testing_support::Gf1Card;

// This is 1/√2, so the two sides of a centred voice square to a total of exactly 1.
constexpr double kCentre = 0.70710678118654752;  // pan 7, each side

// lround rounds halves away from zero; the expected values are rounded this way.
int expected(double sample16, double gain) { return static_cast<int>(std::lround(sample16 * gain)); }

class Gf1Play : public ::testing::Test {
 protected:
  // Every test starts from a card that has been powered up.
  void SetUp() override { t.power_up(); }
  Gf1Card t;
};

TEST(Gf1Levels, RateVolumeAndPanTables) {
  // The rate falls as the active voice count rises, halving from 14 to 28. Counts above 32 give
  // the 32-voice rate, as 40 shows.
  EXPECT_EQ(pc::gf1::output_rate_hz(14), 44'100);
  EXPECT_EQ(pc::gf1::output_rate_hz(15), 41'160);
  EXPECT_EQ(pc::gf1::output_rate_hz(16), 38'587);
  EXPECT_EQ(pc::gf1::output_rate_hz(28), 22'050);
  EXPECT_EQ(pc::gf1::output_rate_hz(32), 19'293);
  EXPECT_EQ(pc::gf1::output_rate_hz(40), 19'293);

  struct Volume {
    uint16_t reg;
    double gain;
  };
  // The gain is 1.002709201 raised to the power (reg >> 4) − 4095. So 0xFFF0 and 0xFFFF both give
  // 1.0, since the low four bits don't count, and 0xF000 is 255 steps down, about 0.5. 0x0010 is
  // the smallest step at 1.55e-5, and any value below it is silent.
  const Volume volumes[] = {{0xFFFF, 1.0}, {0xFFF0, 1.0}, {0xF000, 0.5016}, {0xE000, 0.25094},
                            {0x0010, 1.55e-5}, {0x000F, 0.0}, {0x0000, 0.0}};
  for (const Volume& v : volumes) {
    // The tolerance is relative, with a floor of 0.01, so the zero-gain entries are checked to
    // within 1e-6.
    EXPECT_NEAR(pc::gf1::volume_gain(v.reg), v.gain, 1e-4 * std::max(v.gain, 0.01)) << std::hex << v.reg;
  }
  EXPECT_DOUBLE_EQ(pc::gf1::volume_gain(0xFFFF), 1.0);
  EXPECT_NEAR(20 * std::log10(pc::gf1::volume_gain(0xF000)), -6.0, 0.05);

  struct Pan {
    uint8_t pan;
    double left;
    double right;
  };
  // Pan 0 to 7 moves the angle in steps of π/28 up to π/4. Pan 7 to 15 moves it in steps of π/32
  // up to π/2, so pan 11 is π/4 + 4·π/32 = π/4 + π/8. The left gain is the cosine of the angle and
  // the right gain is the sine.
  const Pan pans[] = {{0, 1.0, 0.0},
                      {7, kCentre, kCentre},
                      {15, 0.0, 1.0},
                      {3, std::cos(3 * M_PI / 28), std::sin(3 * M_PI / 28)},
                      {11, std::cos(M_PI / 4 + M_PI / 8), std::sin(M_PI / 4 + M_PI / 8)},
                      {0x17, kCentre, kCentre}};  // only the low 4 bits count
  for (const Pan& p : pans) {
    const auto g = pc::gf1::pan_gains(p.pan);
    EXPECT_NEAR(g.left, p.left, 1e-12) << int(p.pan);
    EXPECT_NEAR(g.right, p.right, 1e-12) << int(p.pan);
    EXPECT_NEAR(g.left * g.left + g.right * g.right, 1.0, 1e-12) << "constant power";
  }
}

TEST_F(Gf1Play, OneShotRendersExactlyItsSamplesThenSilence) {
  const std::vector<int8_t> data = {16, 64, 127, -128, -64, -1, 1};
  struct Case {
    uint8_t pan;
    double left;
    double right;
  };
  const Case cases[] = {{0, 1.0, 0.0}, {7, kCentre, kCentre}, {15, 0.0, 1.0}};
  for (const Case& c : cases) {
    Gf1Card card;
    card.power_up();
    card.upload(0x2000, data);  // the byte at the end address stays 0
    // The arguments are voice, start, end, frequency control, control bits and pan. FC 0400h moves
    // one sample per frame, and control 00h plays the sample once without looping.
    card.start(1, 0x2000, 0x2000 + data.size(), 0x0400, 0x00, c.pan);
    const auto out = card.render(data.size() + 5);
    for (std::size_t i = 0; i < data.size(); ++i) {
      // Each 8-bit sample is scaled to 16 bits by multiplying by 256 before the pan gain.
      const double s16 = data[i] * 256.0;
      // -128 at full gain is -32768: clamped to -32767.
      EXPECT_EQ(out.left[i], std::max(-32767, expected(s16, c.left))) << "pan " << int(c.pan) << " frame " << i;
      EXPECT_EQ(out.right[i], std::max(-32767, expected(s16, c.right))) << "pan " << int(c.pan) << " frame " << i;
    }
    // After the last sample, both channels must be exactly 0, not just quiet.
    for (std::size_t i = data.size(); i < out.left.size(); ++i) {
      EXPECT_EQ(out.left[i], 0) << i;
      EXPECT_EQ(out.right[i], 0) << i;
    }
    const auto state = card.card.voice_state(1);
    EXPECT_FALSE(state.running);
    EXPECT_EQ(state.control & 0x01, 0x01) << "stopped bit set at the end";
    // The voice stops with its address held at the end address, not past it.
    EXPECT_EQ(state.address, 0x2000 + data.size()) << "held at the end address";
  }
}

TEST_F(Gf1Play, HalfSpeedInterpolatesBetweenSamples) {
  t.upload(0x300, {0, 64, -64, 100});
  t.start(0, 0x300, 0x304, 0x0200);
  const auto out = t.render(10);
  // At half a sample per frame, every other frame is the midpoint of two neighbours: 8192 lies
  // halfway between 0 and 64·256. The last odd frame is 12800, halfway between 100·256 and the 0
  // byte at the end address.
  const std::vector<int> want = {0, 8192, 16384, 0, -16384, 4608, 25600, 12800, 0, 0};
  EXPECT_EQ(out.left, want);
  EXPECT_EQ(out.right, std::vector<int>(10, 0));
}

TEST_F(Gf1Play, FrequencyControlSetsThePitch) {
  // A one-shot of L samples lasts ceil(L x 512 / (FC >> 1)) frames: the chip
  // ignores bit 0, so an odd FC plays at the pitch of the even one below it.
  struct Case {
    uint16_t fc;
    int frames;
  };
  // For example, 0227h is taken as 0226h, a step of 275 per frame, and 100 × 512 / 275 is about
  // 186.2, which rounds up to 187 frames.
  const Case cases[] = {{0x0100, 400}, {0x0101, 400}, {0x0200, 200}, {0x0226, 187}, {0x0227, 187},
                        {0x0400, 100}, {0x0800, 50},  {0x0C00, 34}};
  std::vector<int8_t> ramp(100);
  // No sample is 0, so the first zero in the output marks where playback ended.
  for (int i = 0; i < 100; ++i) ramp[i] = static_cast<int8_t>(i + 1);  // never 0 while it plays
  t.upload(0x1000, ramp);
  for (const Case& c : cases) {
    t.start(2, 0x1000, 0x1000 + 100, c.fc);
    const auto out = t.render(450);
    int sounding = 0;
    while (sounding < 450 && out.left[sounding] != 0) ++sounding;
    EXPECT_EQ(sounding, c.frames) << "FC " << std::hex << c.fc;
    for (int i = sounding; i < 450; ++i) ASSERT_EQ(out.left[i], 0) << "FC " << std::hex << c.fc << " frame " << i;
  }
}

TEST_F(Gf1Play, FrequencyControlOneNeverMoves) {
  // Bit 0 is not part of the step: FC 0001h is a step of zero.
  t.upload(0x1200, {30, 40, 50, 60});
  // Control 08h makes the voice loop, so it never reaches its end. It keeps giving the first
  // sample for all 3000 frames, at address 1200h with fraction 0.
  t.start(3, 0x1200, 0x1204, 0x0001, 0x08);
  const auto out = t.render(3000);
  EXPECT_EQ(out.left, std::vector<int>(3000, 30 * 256));
  const auto state = t.card.voice_state(3);
  EXPECT_TRUE(state.running);
  EXPECT_EQ(state.address, 0x1200u);
  EXPECT_EQ(state.fraction, 0);
}

TEST_F(Gf1Play, ForwardLoopRepeatsFromTheStart) {
  t.upload(0x500, {1, 2, 3, 4, 5});
  t.start(0, 0x500, 0x505, 0x0400, 0x08);
  const auto out = t.render(15);
  // Five samples played at one per frame repeat every five frames.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(out.left[i], (i % 5 + 1) * 256) << i;
  EXPECT_TRUE(t.card.voice_state(0).running);
  // A step that does not divide the loop carries its overshoot over the wrap:
  // 100 frames at 0.75 is 75 samples, 5 past the 10-sample loop 7 times.
  t.start(5, 0x600, 0x60A, 0x0300, 0x08);
  t.render(100);
  const auto state = t.card.voice_state(5);
  EXPECT_EQ(state.address, 0x605u);
  EXPECT_EQ(state.fraction, 0);
}

TEST_F(Gf1Play, BidirectionalLoopTurnsAtBothEnds) {
  // Sample value = its address offset + 1, so the output names the address.
  t.upload(0x700, {1, 2, 3, 4, 5});  // 0x705 stays 0
  // Control 10h together with the loop bit makes the voice turn back at each end.
  t.start(0, 0x700, 0x704, 0x0400, 0x08 | 0x10);
  const auto out = t.render(24);
  // Up over 0..3, turning at the end 4, down to 1, turning at the start 0.
  const int period[] = {1, 2, 3, 4, 5, 4, 3, 2};
  // Each end sample sounds once per turn, so five addresses give a period of eight frames, and 24
  // frames make exactly three periods.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(out.left[i], period[i % 8] * 256) << i;
  const auto state = t.card.voice_state(0);
  EXPECT_TRUE(state.running);
  // Control bit 40h is set while the voice moves down.
  EXPECT_EQ(state.control & 0x40, 0) << "going up again after three periods";
  t.render(4);
  // Four more frames take the voice up past the end, so it is now moving down.
  EXPECT_EQ(t.card.voice_state(0).control & 0x40, 0x40) << "going down after the end";
}

TEST_F(Gf1Play, VolumeScalesTheOutput) {
  struct Case {
    uint16_t volume;
    double gain;
  };
  // These gains follow the same formula as in the levels test: 0xF000 is 255 steps below full and
  // 0x8000 is 2047 steps below.
  const Case cases[] = {{0xFFFF, 1.0}, {0xF000, std::pow(1.002709201, -255)}, {0x8000, std::pow(1.002709201, -2047)},
                        {0x0000, 0.0}};
  t.upload(0x800, {100, 100});
  for (const Case& c : cases) {
    t.start(0, 0x800, 0x802, 0x0400, 0x00, 0, c.volume);
    const auto out = t.render(2);
    // 25600 is the sample 100 multiplied by 256.
    EXPECT_EQ(out.left[0], expected(25600, c.gain)) << std::hex << c.volume;
  }
  t.start(0, 0x800, 0x802, 0x0400, 0x00, 0, 0xF000);
  const auto half = t.render(1);
  // One step down from full in the top volume nibble is close to half, which is −6 dB.
  EXPECT_NEAR(half.left[0] / 25600.0, 0.5016, 0.0005);
}

TEST_F(Gf1Play, VoicesAddUpAndClipWithoutScaling) {
  t.upload(0x900, {100, 127});
  t.upload(0x910, {-50, 127});
  t.start(0, 0x900, 0x902, 0x0400);
  t.start(1, 0x910, 0x912, 0x0400);
  const auto out = t.render(2);
  // The samples are summed, not divided by the voice count: (100 − 50) × 256.
  EXPECT_EQ(out.left[0], 50 * 256);
  // 127 + 127 gives 65024, which is clipped to 32767.
  EXPECT_EQ(out.left[1], 32767);
}

TEST_F(Gf1Play, SixteenBitDataUsesTheTranslatedAddress) {
  // Samples 0x20010.. of bank 0 lie at bytes 0x40020..; of bank 1 (sample
  // address 0x40000 + s) at 0x40000 + 2s.
  const int16_t data[] = {1000, -20000, 32767, -32768};
  for (int i = 0; i < 4; ++i) {
    // Sample address 40010h + i is bank 1 sample 10h + i, which sits at byte 40000h + 2 × (10h +
    // i). The low byte comes first.
    const uint32_t byte = 0x40000 + 2 * (0x10 + i);
    t.poke(byte, static_cast<uint8_t>(data[i] & 0xFF));
    t.poke(byte + 1, static_cast<uint8_t>((data[i] >> 8) & 0xFF));
  }
  // Control bit 04h makes the voice read 16-bit samples.
  t.start(0, 0x40010, 0x40014, 0x0400, 0x04);
  const auto out = t.render(6);
  // −32768 is clamped to −32767, as for 8-bit data, and the frames after the end are 0.
  const std::vector<int> want = {1000, -20000, 32767, -32767, 0, 0};
  EXPECT_EQ(out.left, want);
  EXPECT_FALSE(t.card.voice_state(0).running);
  // At half speed the midpoint between 1000 and -20000.
  t.start(0, 0x40010, 0x40014, 0x0200, 0x04);
  // The second frame at half speed is (1000 − 20000) / 2.
  EXPECT_EQ(t.render(2).left[1], -9500);
}

TEST_F(Gf1Play, AStoppedVoiceHoldsItsSample) {
  // The chip keeps mixing a stopped voice at its frozen position: a cut in
  // mid-sample leaves a constant level (silent as sound, but not zero).
  t.upload(0xA00, {10, 20, 30, 40});
  t.start(0, 0xA00, 0xA04, 0x0400, 0x08);
  t.render(2);
  t.select_voice(0);
  // Two frames in, the position is at byte A02h, so the stopped voice keeps giving the value 30.
  t.write8(0x00, 0x02);
  const auto out = t.render(4);
  EXPECT_EQ(out.left, std::vector<int>(4, 30 * 256));
  // audible reports false even though the output is not zero.
  EXPECT_FALSE(t.card.audible());
}

TEST_F(Gf1Play, MasterResetStopsAndSilencesEveryVoice) {
  t.upload(0xB00, {50, 60, 70, 80});
  for (uint8_t v = 0; v < 14; ++v) t.start(v, 0xB00, 0xB04, 0x0400, 0x08, 7);
  EXPECT_TRUE(t.card.audible());
  // Writing 0 to register 4Ch holds the card in reset, which at once stops all 14 voices started
  // above.
  t.write8(0x4C, 0x00);
  EXPECT_FALSE(t.card.audible());
  t.write8(0x4C, 0x01);  // leaving the reset clears bits 1 and 2
  t.write8(0x4C, 0x07);
  const auto out = t.render(8);
  EXPECT_EQ(out.left, std::vector<int>(8, 0));
  EXPECT_EQ(out.right, std::vector<int>(8, 0));
  for (uint8_t v = 0; v < 14; ++v) {
    t.select_voice(v);
    // After the reset, every voice reads back control 01h, which is the stopped bit, and register
    // 89h reads 0.
    EXPECT_EQ(t.read8(0x80), 0x01) << int(v);
    EXPECT_EQ(t.read16(0x89), 0x0000) << int(v);
    EXPECT_EQ(t.read8(0x8C), 7) << int(v);
    EXPECT_FALSE(t.card.voice_state(v).running);
  }
}

TEST_F(Gf1Play, OutputOffIsSilentWhileTheVoicesMoveOn) {
  struct Case {
    const char* what;
    uint8_t reset;
    uint8_t mix_control;
    bool moves;
  };
  // Each case leaves the output silent. The voices still advance, except under the reset value
  // 02h.
  const Case cases[] = {{"DAC off", 0x01, 0x01, true},
                        {"line out off", 0x07, 0x03, true},
                        {"power-on mix control", 0x03, 0x0B, true},
                        {"held in reset", 0x02, 0x01, false}};
  for (const Case& c : cases) {
    Gf1Card card;
    card.power_up();
    card.upload(0xC00, {10, 20, 30, 40, 50, 60, 70, 80});
    card.start(0, 0xC00, 0xC08, 0x0400, 0x08);
    card.write8(0x4C, c.reset);
    card.bus.out8(card.base, c.mix_control);
    EXPECT_FALSE(card.card.audible()) << c.what;
    const auto out = card.render(3);
    EXPECT_EQ(out.left, std::vector<int>(3, 0)) << c.what;
    EXPECT_EQ(out.right, std::vector<int>(3, 0)) << c.what;
    // Three frames at one sample per frame take the voice from C00h to C03h.
    const uint32_t want_address = c.moves ? 0xC03u : 0xC00u;
    EXPECT_EQ(card.card.voice_state(0).address, want_address) << c.what;
  }
  // Back on, it plays on from where it went.
  t.upload(0xC00, {10, 20, 30, 40, 50, 60, 70, 80});
  t.start(0, 0xC00, 0xC08, 0x0400, 0x08);
  // Register value 01h keeps the voices moving, but the output is silent.
  t.write8(0x4C, 0x01);
  t.render(3);
  t.write8(0x4C, 0x07);
  // With the output turned back on, the first frame is the sample at C03h, which holds 40.
  EXPECT_EQ(t.render(1).left[0], 40 * 256);
}

TEST(Gf1PlayMemory, AVoiceOverAnUnfittedBankPlaysSilence) {
  // With this configuration, a write to address 40000h is dropped, and address 0 is not mirrored
  // there.
  Gf1Card t({0x240, 256});
  t.power_up();
  t.upload(0x40000, {50, 50, 50, 50});  // dropped: no memory there
  t.upload(0x00000, {50, 50, 50, 50});  // and no mirror of bank 0 either
  t.start(0, 0x40000, 0x40004, 0x0400);
  EXPECT_EQ(t.render(4).left, std::vector<int>(4, 0));
  t.start(0, 0x00000, 0x00004, 0x0400);
  EXPECT_EQ(t.render(4).left, std::vector<int>(4, 50 * 256));
}

TEST_F(Gf1Play, OnlyActiveVoicesAreMixed) {
  t.upload(0xD00, {40, 40, 40, 40});
  // After power-up, voice 20 lies outside the active count, so it neither sounds nor moves.
  t.start(20, 0xD00, 0xD04, 0x0400, 0x08);
  EXPECT_FALSE(t.card.audible());
  EXPECT_EQ(t.render(2).left, std::vector<int>(2, 0));
  EXPECT_EQ(t.card.voice_state(20).address, 0xD00u) << "an inactive voice does not move";
  // Register 0Eh gets the number of the last active voice in its low bits.
  t.write8(0x0E, 0xC0 | 20);  // 21 voices
  EXPECT_TRUE(t.card.audible());
  EXPECT_EQ(t.render(1).left[0], 40 * 256);
}

TEST_F(Gf1Play, AudibleUntilAOneShotEnds) {
  t.upload(0xE00, {5, 5, 5});
  EXPECT_FALSE(t.card.audible());
  t.start(0, 0xE00, 0xE03, 0x0400);
  EXPECT_TRUE(t.card.audible());
  // After two of the three samples, the voice is still audible. audible turns false only once the
  // last sample has been played.
  t.render(2);
  EXPECT_TRUE(t.card.audible());
  t.render(1);
  EXPECT_FALSE(t.card.audible());
}

TEST_F(Gf1Play, RenderIsTheSameInOneCallOrInPieces) {
  std::vector<int8_t> wave(300);
  for (int i = 0; i < 300; ++i) wave[i] = static_cast<int8_t>((i * 37) % 256 - 128);
  Gf1Card other;
  other.power_up();
  // Both cards get the same two voices: a bidirectional loop and a one-shot, both with odd FCs, so
  // their fractional positions must carry over correctly between render calls.
  for (Gf1Card* c : {&t, &other}) {
    c->upload(0x4000, wave);
    c->start(0, 0x4000, 0x4000 + 300, 0x0351, 0x08 | 0x10, 5);
    c->start(1, 0x4000, 0x4000 + 200, 0x0777, 0x00, 12);
  }
  const auto whole = t.render(1000);
  std::vector<int> left;
  // The chunk sizes add up to 1000, and the ones around 64 land on either side of any boundary at
  // a multiple of 64.
  for (std::size_t n : {1u, 63u, 64u, 65u, 200u, 607u}) {
    const auto part = other.render(n);
    left.insert(left.end(), part.left.begin(), part.left.end());
  }
  EXPECT_EQ(left, whole.left);
}

TEST_F(Gf1Play, GameThreadSeesAConsistentPositionWhileTheAudioThreadRenders) {
  std::vector<int8_t> wave(0x8000, 1);
  t.upload(0x10000, wave);
  // A quarter sample per frame over 8000h samples gives 4 × 32768 = 131072 frames, which is enough
  // for the reader below to see the position move.
  t.start(3, 0x10000, 0x18000, 0x0100);  // a quarter sample a frame: 131,072 frames
  std::atomic<bool> done{false};
  std::thread audio([&] {
    // The buffer has room for 256 frames of two interleaved channels.
    std::vector<int16_t> out(2 * 256);
    while (!done.load()) t.card.render(out.data(), 256);
  });
  uint32_t last = 0x10000;
  bool consistent = true;
  // The loop stops after 20000 reads, when the voice reaches its end, or at the first inconsistent
  // read.
  for (int i = 0; i < 20'000 && last < 0x18000 && consistent; ++i) {
    t.select_voice(3);
    const uint32_t high = t.read16(0x8A);
    const uint32_t low = t.read16(0x8B);
    // Subtracting E000h from the high word and multiplying by 128 gives the byte address, so a
    // high word of E200h stands for 10000h. The low word adds the position within that block of
    // 128.
    const uint32_t pos = ((high - 0xE000) & 0xFFFF) * 128 + (low >> 9);
    // High word first, as the driver reads it: the low half may have moved on
    // past a 128-byte line in between, never back.
    consistent = pos + 128 >= last && pos <= 0x18000;
    EXPECT_TRUE(consistent) << "read " << i << ": " << std::hex << pos << " after " << last;
    last = std::max(last, pos);
  }
  // Setting done before the join lets the audio thread leave its loop.
  done = true;
  audio.join();
}

}  // namespace
