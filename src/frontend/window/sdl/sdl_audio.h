// The emulated sound card played through SDL's audio device. The device's
// callback pulls the card's mix and resamples it to the device's rate; the
// card's voices move on as it is rendered, so its time is the audio's time.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "frontend/session/audio_output.h"
#include "frontend/window/resampler.h"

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

 private:
  explicit SdlAudio(pc::Gf1& card);
  static void callback(void* self, Uint8* stream, int bytes);

  pc::Gf1& card_;
  LinearResampler resampler_;
  SDL_AudioDeviceID device_ = 0;
  int rate_hz_ = 0;
  int buffer_frames_ = 0;
};

}  // namespace frontend::sdl
