// The generated sound effects: canonical PCM WAV files the card can take,
// of the right lengths, loud but never clipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "artgen_files.h"
#include "game/sound/litwav.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "support/bound_machine.h"

namespace {

using namespace artgen_test;

struct SoundCase {
  const char* name;
  int min_ms, max_ms;
};

const SoundCase kSounds[] = {
    {"AH.wav", 100, 299},
    {"HAN.wav", 100, 299},
    {"premier.wav", 1300, 1700},
    {"BEUARG.wav", 800, 1200},
};

struct Wav {
  int channels = 0, rate_hz = 0, bits = 0;
  Bytes data;
};

Wav read_wav(const char* name) {
  const Bytes b = data_file(name);
  Wav w;
  if (b.size() < 44) {
    ADD_FAILURE() << name << " is too short";
    return w;
  }
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << name;
  EXPECT_EQ(le32(b, 4), b.size() - 8) << name;
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << name;
  EXPECT_EQ(le32(b, 16), 16u) << name;
  EXPECT_EQ(le16(b, 20), 1) << name << ": PCM";
  w.channels = le16(b, 22);
  w.rate_hz = static_cast<int>(le32(b, 24));
  w.bits = le16(b, 34);
  EXPECT_EQ(le32(b, 28), static_cast<uint32_t>(w.rate_hz * w.channels * w.bits / 8)) << name;
  EXPECT_EQ(le16(b, 32), w.channels * w.bits / 8) << name;
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data") << name;
  const uint32_t size = le32(b, 40);
  EXPECT_LE(44 + size, b.size()) << name;
  EXPECT_GE(44 + size + 1, b.size()) << name << ": only a pad byte may follow";
  w.data.assign(b.begin() + 44, b.begin() + 44 + std::min<size_t>(size, b.size() - 44));
  return w;
}

// Loudness of 8-bit unsigned samples over a window, as the deviation from 128.
int peak(const Bytes& s, size_t from, size_t to) {
  int p = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(s[i] - 128));
  return p;
}

TEST(ArtgenSounds, CanonicalMono8BitWavesAt22050Hz) {
  for (const SoundCase& c : kSounds) {
    const Wav w = read_wav(c.name);
    EXPECT_EQ(w.channels, 1) << c.name;
    EXPECT_EQ(w.rate_hz, 22050) << c.name;
    EXPECT_EQ(w.bits, 8) << c.name;
    const int ms = static_cast<int>(w.data.size() * 1000 / 22050);
    EXPECT_GE(ms, c.min_ms) << c.name;
    EXPECT_LE(ms, c.max_ms) << c.name;
  }
}

TEST(ArtgenSounds, LoudAndSilentAtBothEnds) {
  for (const SoundCase& c : kSounds) {
    const Wav w = read_wav(c.name);
    ASSERT_GT(w.data.size(), 1000u) << c.name;
    // Loud enough to stand well above the 8-bit steps.
    EXPECT_GE(peak(w.data, 0, w.data.size()), 32) << c.name;
    EXPECT_LE(peak(w.data, 0, 4), 4) << c.name << " starts with a click";
    EXPECT_LE(peak(w.data, w.data.size() - 4, w.data.size()), 4) << c.name << " ends with a click";
  }
}

TEST(ArtgenSounds, AllFourTogetherStayBelowTheCardsFullScale) {
  // The game plays each effect on its own voice, at full volume, centred
  // (pan 7: 0.7071 a side); the card sums voices unscaled, an 8-bit step
  // being 256 of its 16-bit output. Even with all four at their peaks on
  // one sample, the sum keeps a margin below 32,767.
  int sum = 0;
  for (const SoundCase& c : kSounds) sum += peak(read_wav(c.name).data, 0, read_wav(c.name).data.size());
  EXPECT_LT(sum * 256 * 0.70710678, 0.95 * 32767) << "sum of the peaks: " << sum;
}

TEST(ArtgenSounds, TheTwoStepGruntsAreShapedDifferently) {
  // "ah" hits at once; "han" starts with a breath and peaks later.
  const Wav ah = read_wav("AH.wav");
  const Wav han = read_wav("HAN.wav");
  const size_t ms20 = 22050 / 50;
  EXPECT_GE(peak(ah.data, 0, ms20), peak(ah.data, 0, ah.data.size()) / 2);
  EXPECT_LE(peak(han.data, 0, ms20), peak(han.data, 0, han.data.size()) * 2 / 5);
  EXPECT_NE(ah.data.size(), han.data.size());
}

TEST(ArtgenSounds, TheGamesWavReaderFindsFormatAndData) {
  testing_support::BoundMachine pc;
  for (const SoundCase& c : kSounds) {
    sound::wavfmt fmt{};
    const std::string file = (data_dir() / c.name).string();
    EXPECT_EQ(sound::litfmt(&fmt, file.c_str()), 44) << c.name;
    EXPECT_EQ(fmt.format, 1) << c.name;
    EXPECT_EQ(fmt.chanel, 1) << c.name;
    EXPECT_EQ(fmt.sampling_rate, 22050) << c.name;
    EXPECT_EQ(fmt.nbbits, 8) << c.name;
    EXPECT_EQ(fmt.taille_en_octets, read_wav(c.name).data.size()) << c.name;
  }
}

}  // namespace
