#include "sounds.h"

#include <cstddef>
#include <utility>

#include "fixed_math.h"
#include "rng.h"
#include "synth.h"

namespace artgen {

namespace {

// Loudest sample of each effect, out of 127. The game plays each effect on
// a voice of its own, at full volume and centred, and the card sums its
// voices unscaled: one 8-bit step is 256 x 0.7071 of the 16-bit output. At
// the loudest moment of a big race two steps, the fanfare and the groan
// sound together; their peaks add up to 170, so even all four peaking on
// one sample give 30,773, below full scale (32,767). The fanfare and the
// groan are the moments a party listens for: they get the larger shares.
constexpr int32_t kAhPeak = 38;
constexpr int32_t kHanPeak = 38;
constexpr int32_t kPremierPeak = 52;
constexpr int32_t kBeuargPeak = 42;

// A voice through a cascade of formants that may move over time.
struct Formant {
  Contour freq_hz;
  Contour bandwidth_hz;
};

class Vocal {
 public:
  explicit Vocal(std::vector<Formant> formants) : formants_(std::move(formants)), filters_(formants_.size()) {}

  int32_t tick(int32_t n, int32_t x) {
    if (n % 32 == 0)  // the vocal tract moves slowly: retune every 32 samples
      for (size_t i = 0; i < formants_.size(); ++i)
        filters_[i].tune(static_cast<int32_t>(formants_[i].freq_hz.at_sample(n)),
                         static_cast<int32_t>(formants_[i].bandwidth_hz.at_sample(n)));
    for (Resonator& r : filters_) x = r.tick(x);
    return x;
  }

 private:
  std::vector<Formant> formants_;
  std::vector<Resonator> filters_;
};

// Amplitude `level` (Q16) applied to `x`.
int32_t scale(int32_t x, int64_t level) { return static_cast<int32_t>((x * level) >> 16); }

// Pitch with a vibrato of `depth_permille` at `rate_mhz`, as a phase step.
uint32_t vibrato_step(int64_t pitch_mhz, int64_t depth_permille, uint32_t vib_phase) {
  const int64_t wobble = (pitch_mhz * depth_permille / 1000) * sin_turn(vib_phase) >> kQ;
  return phase_step(pitch_mhz + wobble);
}

}  // namespace

Samples make_ah() {
  const int32_t length = ms_to_samples(220);
  const Contour pitch_mhz{{0, 196000}, {60, 182000}, {220, 146000}};
  const Contour level{{0, 0}, {6, 65536}, {45, 60000}, {120, 24000}, {200, 4000}, {220, 0}};
  Vocal tract({{Contour{{0, 760}, {220, 700}}, Contour{{0, 90}}},
               {Contour{{0, 1260}, {220, 1180}}, Contour{{0, 110}}},
               {Contour{{0, 2650}}, Contour{{0, 170}}},
               {Contour{{0, 3600}}, Contour{{0, 260}}}});
  Rng noise(0xA4A4u);
  Signal out(static_cast<size_t>(length));
  uint32_t phase = 0;
  for (int32_t n = 0; n < length; ++n) {
    const uint32_t step = phase_step(pitch_mhz.at_sample(n));
    const int32_t source = buzz(phase, step, 5000) + noise.signed16() / 6;
    out[n] = scale(tract.tick(n, source), level.at_sample(n));
    phase += step;
  }
  return to_unsigned8(out, kAhPeak);
}

Samples make_han() {
  const int32_t length = ms_to_samples(280);
  const Contour pitch_mhz{{0, 128000}, {90, 122000}, {280, 92000}};
  const Contour breath{{0, 0}, {15, 52000}, {55, 30000}, {90, 6000}, {280, 3000}};
  const Contour voice{{0, 0}, {40, 0}, {75, 65536}, {160, 52000}, {230, 26000}, {280, 0}};
  // The open vowel closes into a nasal murmur: the second and third
  // formants fade into a low nasal resonance.
  Vocal tract({{Contour{{0, 650}, {150, 620}, {260, 300}}, Contour{{0, 140}, {260, 90}}},
               {Contour{{0, 1100}, {150, 1050}, {260, 1400}}, Contour{{0, 130}, {150, 150}, {260, 400}}},
               {Contour{{0, 2500}, {260, 2300}}, Contour{{0, 220}, {260, 500}}},
               {Contour{{0, 3500}}, Contour{{0, 300}}}});
  Resonator nasal;
  nasal.tune(260, 70);
  Rng noise(0x4A4Eu);
  Signal out(static_cast<size_t>(length));
  uint32_t phase = 0;
  for (int32_t n = 0; n < length; ++n) {
    const uint32_t step = phase_step(pitch_mhz.at_sample(n));
    const int32_t voiced = scale(buzz(phase, step, 4500), voice.at_sample(n));
    const int32_t source = voiced + scale(noise.signed16(), breath.at_sample(n));
    const int32_t mouth = tract.tick(n, source);
    out[n] = mouth + nasal.tick(voiced) / 3;
    phase += step;
  }
  return to_unsigned8(out, kHanPeak);
}

Samples make_premier() {
  const int32_t length = ms_to_samples(1500);
  struct Note {
    int64_t pitch_mhz;
    int32_t start_ms, end_ms;
    int32_t loudness;  // Q16
  };
  // Ta-ta-ta-taaa: a rising arpeggio into a held C major chord.
  const Note notes[] = {
      {391995, 0, 110, 60000},     // G4
      {523251, 120, 230, 60000},   // C5
      {659255, 240, 350, 60000},   // E5
      {783991, 360, 1500, 56000},  // G5, held into the chord
      {523251, 480, 1500, 44000},  // C5
      {659255, 480, 1500, 40000},  // E5
      {261626, 480, 1500, 42000},  // C4
      {1046502, 520, 1500, 30000}, // C6
  };
  const uint32_t kTopStep = phase_step(9000000);  // no harmonic above 9 kHz
  Signal out(static_cast<size_t>(length), 0);
  for (const Note& note : notes) {
    const int32_t first = ms_to_samples(note.start_ms);
    const int32_t last = ms_to_samples(note.end_ms);
    const int32_t held_ms = note.end_ms - note.start_ms;
    const bool short_note = held_ms < 200;
    // Brass: a fast swell, a bright edge that follows the loudness, a small
    // scoop up into pitch, and vibrato once the note is held.
    const Contour level = short_note
        ? Contour{{0, 0}, {18, 65536}, {45, 52000}, {held_ms - 25, 46000}, {held_ms, 0}}
        : Contour{{0, 0}, {30, 65536}, {90, 50000}, {held_ms - 420, 46000}, {held_ms, 0}};
    const Contour scoop_permille{{0, 970}, {30, 1000}};
    const Contour vib_depth{{0, 0}, {250, 0}, {500, 5}};
    uint32_t phase = 0;
    uint32_t vib = 0;
    const uint32_t vib_step = phase_step(5600);
    for (int32_t n = first; n < last && n < length; ++n) {
      const int32_t k = n - first;
      const int64_t env = level.at_sample(k);
      const int64_t pitch = note.pitch_mhz * scoop_permille.at_sample(k) / 1000;
      const uint32_t step = vibrato_step(pitch, vib_depth.at_sample(k), vib);
      const int64_t bright = 26000 + env * 30000 / 65536;  // ratio between harmonics, Q16
      int64_t amp = env * note.loudness >> 16;
      int64_t sum = 0;
      uint32_t p = phase;
      for (int h = 1; h <= 16 && uint64_t{step} * h < kTopStep; ++h, p += phase) {
        sum += (amp * sin_turn(p)) >> kQ;
        amp = amp * bright >> 16;
      }
      out[n] += static_cast<int32_t>(sum);
      phase += step;
      vib += vib_step;
    }
  }
  return to_unsigned8(out, kPremierPeak);
}

Samples make_beuarg() {
  const int32_t length = ms_to_samples(1000);
  const Contour pitch_mhz{{0, 210000}, {300, 172000}, {700, 108000}, {1000, 78000}};
  const Contour vib_permille{{0, 10}, {400, 40}, {1000, 60}};
  const Contour voice{{0, 0}, {4, 14000}, {24, 14000}, {32, 65536}, {600, 58000}, {850, 40000}, {1000, 0}};
  // The uvular "rg": the voice rattles at about 28 Hz near the end.
  const Contour rattle_depth{{0, 0}, {620, 0}, {720, 50000}, {1000, 56000}};
  const Contour breath{{0, 0}, {24, 0}, {27, 40000}, {34, 0}, {650, 0}, {1000, 20000}};
  Vocal tract({{Contour{{0, 220}, {30, 450}, {330, 460}, {600, 780}, {1000, 620}},
                Contour{{0, 60}, {30, 80}, {600, 100}}},
               {Contour{{0, 1000}, {30, 1450}, {330, 1420}, {600, 1200}, {1000, 1300}},
                Contour{{0, 100}, {600, 110}, {1000, 160}}},
               {Contour{{0, 2350}, {600, 2500}, {1000, 2400}}, Contour{{0, 150}, {1000, 220}}},
               {Contour{{0, 3500}}, Contour{{0, 300}}}});
  Rng noise(0xBE0Au);
  Signal out(static_cast<size_t>(length));
  uint32_t phase = 0, vib = 0, rattle = 0;
  const uint32_t vib_step = phase_step(6300);
  const uint32_t rattle_step = phase_step(28000);
  for (int32_t n = 0; n < length; ++n) {
    const uint32_t step = vibrato_step(pitch_mhz.at_sample(n), vib_permille.at_sample(n), vib);
    // 1 - depth x (1 + sin) / 2: the voice pulses between full and nearly off.
    const int64_t pulse = 65536 - ((rattle_depth.at_sample(n) * ((kOne + sin_turn(rattle)) >> 15)) >> 16);
    const int32_t voiced = scale(scale(buzz(phase, step, 4500), voice.at_sample(n)), pulse);
    const int32_t source = voiced + scale(noise.signed16(), breath.at_sample(n));
    out[n] = tract.tick(n, source);
    phase += step;
    vib += vib_step;
    rattle += rattle_step;
  }
  return to_unsigned8(out, kBeuargPeak);
}

}  // namespace artgen
