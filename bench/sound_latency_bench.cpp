// Voice start to sound out: a voice started through the card's ports plays
// from the next audio callback, which renders the card; this measures, with
// the window's own audio path (SDL device, callback, resampler), the delay
// from the start to the callback that renders the voice's first sample.
//
// The device is SDL's "disk" driver writing to /dev/null: it calls back at
// the pace of its buffer, as a sound card does, and plays nothing aloud (the
// voice is a loud square wave). The buffer is the window's
// (MARTELO_AUDIO_FRAMES, 512 frames at 48 kHz by default).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "frontend/window/sdl/sdl_audio.h"
#include "pc/bus.h"
#include "pc/gf1.h"
#include "support/gf1_ports.h"

namespace {

using Clock = std::chrono::steady_clock;

using testing_support::Gf1Card;

constexpr uint16_t kBase = 0x240;
constexpr int kVoice = 0;
constexpr uint32_t kSampleStart = 0x100;
constexpr uint32_t kSampleLength = 0x4000;
constexpr int kStarts = 200;

// The card as the game leaves it: running, 15 voices, output on, and a loud
// square wave in its memory.
void prepare_card(Gf1Card& gf1) {
  gf1.power_up(15);
  for (uint32_t i = 0; i < kSampleLength; ++i) gf1.poke(kSampleStart + i, (i / 32) % 2 ? 0x60 : 0xA0);
}

// The game's sequence for a one-shot start: stopped, placed, started.
void start_voice(Gf1Card& gf1) {
  gf1.select_voice(kVoice);
  gf1.write8(0x00, 0x03);
  gf1.write16(0x01, 550);
  gf1.write16(0x09, 0xFFF0);
  gf1.write8(0x0C, 7);
  gf1.write_location(0x02, kSampleStart);
  gf1.write_location(0x04, kSampleStart + kSampleLength - 1);
  gf1.write_location(0x0A, kSampleStart);
  gf1.write8(0x00, 0x00);
}

void stop_voice(Gf1Card& gf1) {
  gf1.select_voice(kVoice);
  gf1.write8(0x00, 0x03);
}

void BM_VoiceStartToCallback(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  Gf1Card gf1(pc::Gf1Config{kBase, 1024});
  pc::Gf1& card = gf1.card;
  prepare_card(gf1);
  std::string error;
  auto audio = frontend::sdl::SdlAudio::open(card, error);
  if (!audio) {
    state.SkipWithError(("no audio device: " + error).c_str());
    return;
  }
  std::mt19937 random(777);
  std::uniform_int_distribution<int> pause_us(1000, 20000);
  std::vector<double> delays_ms;
  for (auto _ : state) {
    for (int n = 0; n < kStarts; ++n) {
      std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
      const auto started = Clock::now();
      start_voice(gf1);
      // The card moves a voice only while it renders it, inside the callback.
      while (card.voice_state(kVoice).address == kSampleStart) {
        if (Clock::now() - started > std::chrono::seconds(1)) {
          state.SkipWithError("the audio callback never rendered the voice");
          return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
      delays_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
      stop_voice(gf1);
    }
  }
  std::sort(delays_ms.begin(), delays_ms.end());
  const auto at = [&](double q) { return delays_ms[static_cast<std::size_t>(q * (delays_ms.size() - 1))]; };
  state.SetIterationTime(at(0.5) / 1e3);
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = delays_ms.back();
  state.counters["buffer_ms"] = audio->buffer_frames() * 1000.0 / audio->rate_hz();
}
BENCHMARK(BM_VoiceStartToCallback)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

