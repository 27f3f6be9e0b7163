// Streams 16-bit stereo PCM into a WAV file: the header is written first with
// empty sizes, frames are appended as they come, and close() puts the final
// sizes into the header.
//
// No half-written file is left behind silently: every failure is reported.
// The file is written under a temporary name and put in its place by
// close(), so one that could not be completed leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "frontend/files/replacing_file.h"

namespace frontend {

class WavWriter {
 public:
  static constexpr std::size_t kHeaderBytes = 44;
  static constexpr int kChannels = 2;
  static constexpr int kBytesPerFrame = 4;
  // The RIFF sizes are 32-bit: about 6.7 hours at 44.1 kHz.
  static constexpr uint64_t kMaxFrames = (0xFFFFFFFFull - (kHeaderBytes - 8)) / kBytesPerFrame;

  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  // Closes an open file; a failure then can only be told on stderr.
  ~WavWriter();

  // Starts `file` for a stream at `rate_hz` (an existing one is replaced at
  // close()). False with `error` set when it cannot be created.
  bool open(const std::filesystem::path& file, int rate_hz, std::string& error);
  // Appends `frames` frames, left and right interleaved. False with `error`
  // set when they cannot be written or the format's size limit would be
  // passed; the writer then refuses further frames and close() reports it.
  bool append(const int16_t* interleaved_lr, std::size_t frames, std::string& error);
  // Writes the sizes into the header and puts the file in its place. False
  // with `error` set when the file could not be completed (the old one stays).
  bool close(std::string& error);

  bool is_open() const { return file_ != nullptr; }
  uint64_t frames_written() const { return frames_; }
  int rate_hz() const { return rate_hz_; }

 private:
  bool fail(const std::string& what, std::string& error);
  void abandon();

  ReplacingFile out_;
  std::FILE* file_ = nullptr;  // out_'s, while open
  std::filesystem::path path_;
  std::string failure_;  // the first error, once the stream has failed
  uint64_t frames_ = 0;
  int rate_hz_ = 0;
};

}  // namespace frontend
