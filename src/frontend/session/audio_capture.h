// Records what the sound card plays into a WAV file (16-bit stereo at the
// card's rate), following the machine's clock: the card is rendered up to
// each new time, and at the end on until its last voice has stopped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/files/wav_writer.h"

namespace pc {
class Gf1;
}

namespace frontend {

class AudioCapture {
 public:
  AudioCapture(pc::Gf1& card, std::filesystem::path file);

  // Renders the card up to `now_us` of machine time.
  void catch_up(int64_t now_us);
  // Renders the sounds still playing (at most `max_tail_ms`, for a voice
  // that loops forever) and completes the file. False with `error` set when
  // the file could not be written.
  bool finish(std::string& error, int64_t max_tail_ms = 60'000);

 private:
  bool render(std::size_t frames);
  int64_t rendered_us() const;

  pc::Gf1& card_;
  std::filesystem::path file_;
  WavWriter writer_;
  std::string error_;
  // Frames rendered since `base_us_`, at `base_rate_hz_`; a new rate
  // starts a new base, so the file's time stays the machine's time.
  int64_t base_us_ = 0;
  int base_rate_hz_ = 0;
  int64_t frames_since_base_ = 0;
  std::vector<int16_t> buffer_;
};

}  // namespace frontend
