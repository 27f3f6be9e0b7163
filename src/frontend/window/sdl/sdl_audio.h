// The emulated sound card played through SDL's audio device. The device's
// callback pulls the card's mix and resamples it to the device's rate; the
// card's voices move on as it is rendered, so its time is the audio's time.
//
// After a second of silence the device is paused, so that an idle race
// costs no audio wake-ups; wake() starts it again before the game can start
// a sound (the card's time simply stands while nothing plays).
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "frontend/sound/audio_output.h"
#include "frontend/sound/resampler.h"

namespace pc {
class Gf1;
}

namespace frontend::sdl {

// 48 kHz stereo; 512 frames (10.7 ms) unless MARTELO_AUDIO_FRAMES asks for
// another power of two from 64 to 4096.
constexpr int kAudioRateHz = 48'000;
constexpr int kAudioFrames = 512;

int audio_buffer_frames_from_environment();

class SdlAudio final : public AudioOutput {
 public:
  // Opens the default device (initialising SDL's audio) and starts playing.
  static std::unique_ptr<SdlAudio> open(pc::Gf1& card, std::string& error);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  int rate_hz() const override { return rate_hz_; }
  int buffer_frames() const override { return buffer_frames_; }
  void wake() override;

 private:
  explicit SdlAudio(pc::Gf1& card);
  static void callback(void* self, Uint8* stream, int bytes);
  void note_silence(std::size_t frames);
  void run_pauser();

  // Pausing happens on a thread of its own: the callback cannot pause its
  // own device, and only asks (never blocking on the lock the pauser holds
  // while it pauses).
  std::mutex control_mutex_;
  std::condition_variable control_wake_;
  bool pause_wanted_ = false;
  bool paused_ = false;
  bool stopping_ = false;
  uint64_t wakes_ = 0;
  std::atomic<int64_t> silent_frames_{0};
  std::thread pauser_;

  pc::Gf1& card_;
  LinearResampler resampler_;
  SDL_AudioDeviceID device_ = 0;
  int rate_hz_ = 0;
  int buffer_frames_ = 0;
};

}  // namespace frontend::sdl
