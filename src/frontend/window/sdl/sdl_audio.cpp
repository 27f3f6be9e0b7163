#include "frontend/window/sdl/sdl_audio.h"

#include <cstdlib>

#include "frontend/window/sdl/quiet_stderr.h"
#include "frontend/window/sdl/window_frontend.h"
#include "pc/gf1.h"

namespace frontend::sdl {

int audio_buffer_frames_from_environment() {
  const char* text = std::getenv("MARTELO_AUDIO_FRAMES");
  if (text == nullptr) return kAudioFrames;
  const long frames = std::strtol(text, nullptr, 10);
  for (long f = 64; f <= 4096; f *= 2) {
    if (f == frames) return static_cast<int>(frames);
  }
  return kAudioFrames;
}

SdlAudio::SdlAudio(pc::Gf1& card)
    : card_(card), resampler_([&card](int16_t* out, std::size_t frames) { card.render(out, frames); }) {}

std::unique_ptr<SdlAudio> SdlAudio::open(pc::Gf1& card, std::string& error) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio(card));
  SDL_AudioSpec want{};
  want.freq = kAudioRateHz;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(audio_buffer_frames_from_environment());
  want.callback = &SdlAudio::callback;
  want.userdata = audio.get();
  SDL_AudioSpec have{};
  // The device's own rate is taken as it is (the resampler goes there in
  // one step); format and channels are converted by SDL if they differ.
  audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audio->device_ == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  audio->rate_hz_ = have.freq;
  audio->buffer_frames_ = have.samples;
  audio->pauser_ = std::thread([a = audio.get()] { a->run_pauser(); });
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  if (pauser_.joinable()) {
    {
      std::lock_guard lock(control_mutex_);
      stopping_ = true;
    }
    control_wake_.notify_all();
    pauser_.join();
  }
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::callback(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(int16_t));
  audio->resampler_.fill(reinterpret_cast<int16_t*>(stream), frames, audio->card_.rate_hz(), audio->rate_hz_);
  audio->note_silence(frames);
}

void SdlAudio::note_silence(std::size_t frames) {
  if (card_.audible()) {
    silent_frames_.store(0, std::memory_order_relaxed);
    return;
  }
  const int64_t silent = silent_frames_.fetch_add(static_cast<int64_t>(frames), std::memory_order_relaxed);
  if (silent < rate_hz_) return;
  std::unique_lock lock(control_mutex_, std::try_to_lock);
  if (!lock.owns_lock() || paused_ || pause_wanted_) return;
  pause_wanted_ = true;
  control_wake_.notify_all();
}

// SDL's own pause still runs the device's thread (it plays silence at the
// buffer's pace); holding the device's lock instead stops that thread where
// it takes the lock for the next callback, so a silent card costs nothing.
void SdlAudio::run_pauser() {
  std::unique_lock lock(control_mutex_);
  for (;;) {
    control_wake_.wait(lock, [this] { return pause_wanted_ || stopping_; });
    if (stopping_) return;
    pause_wanted_ = false;
    const uint64_t wakes_before = wakes_;
    lock.unlock();
    SDL_LockAudioDevice(device_);
    lock.lock();
    // A wake that came while the lock was being taken is not lost.
    paused_ = wakes_ == wakes_before;
    control_wake_.wait(lock, [this] { return !paused_ || stopping_; });
    paused_ = false;
    SDL_UnlockAudioDevice(device_);
    if (stopping_) return;
  }
}

void SdlAudio::wake() {
  {
    std::lock_guard lock(control_mutex_);
    pause_wanted_ = false;
    silent_frames_.store(0, std::memory_order_relaxed);
    ++wakes_;
    if (!paused_) return;
    paused_ = false;
  }
  control_wake_.notify_all();
}

std::unique_ptr<AudioOutput> start_sdl_audio(pc::Gf1& card, std::string& error) {
  return SdlAudio::open(card, error);
}

}  // namespace frontend::sdl
