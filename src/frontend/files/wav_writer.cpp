/*
 * Implements WavWriter as a small state machine over a ReplacingFile. open() writes a 44-byte
 * header with zero sizes, append() writes samples after it and counts frames, and close() seeks
 * back to rewrite the header with the real sizes before committing the replacement. The first
 * error is kept in failure_, so later appends and close() report that same message. A failed open
 * or close abandons the temporary file. The writer counts as open exactly while file_ is non-null.
 */
#include "frontend/files/wav_writer.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace frontend {

namespace {

// Writes little-endian, as RIFF requires, whatever the host's byte order; only the low 16 bits of
// `v` are kept.
void put_u16(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

void put_u32(uint8_t* at, uint32_t v) {
  put_u16(at, v & 0xFFFF);
  put_u16(at + 2, v >> 16);
}

// The RIFF size counts everything after its own 8 bytes: for 1000 frames (4000 data bytes) it is
// 36 + 4000 = 4036. The byte rate at 44100 Hz is 44100 * 4 = 176400.
std::array<uint8_t, WavWriter::kHeaderBytes> header(int rate_hz, uint32_t data_bytes) {
  std::array<uint8_t, WavWriter::kHeaderBytes> h{};
  std::memcpy(&h[0], "RIFF", 4);
  put_u32(&h[4], static_cast<uint32_t>(WavWriter::kHeaderBytes - 8) + data_bytes);
  std::memcpy(&h[8], "WAVE", 4);
  std::memcpy(&h[12], "fmt ", 4);
  put_u32(&h[16], 16);  // size of the PCM format block
  put_u16(&h[20], 1);   // PCM
  put_u16(&h[22], WavWriter::kChannels);
  put_u32(&h[24], static_cast<uint32_t>(rate_hz));
  put_u32(&h[28], static_cast<uint32_t>(rate_hz) * WavWriter::kBytesPerFrame);
  put_u16(&h[32], WavWriter::kBytesPerFrame);
  put_u16(&h[34], 16);  // bits a sample
  std::memcpy(&h[36], "data", 4);
  put_u32(&h[40], data_bytes);
  return h;
}

std::string system_message() { return std::generic_category().message(errno); }

}  // namespace

WavWriter::~WavWriter() {
  if (!is_open()) return;
  std::string error;
  if (!close(error)) std::fprintf(stderr, "%s\n", error.c_str());
}

bool WavWriter::open(const std::filesystem::path& file, int rate_hz, std::string& error) {
  if (is_open()) {
    error = "a WAV file is already open: " + path_.string();
    return false;
  }
  // The cap keeps rate_hz * kBytesPerFrame, the header's byte rate, within 32 bits: 0x3FFFFFFF * 4
  // still fits.
  if (rate_hz <= 0 || rate_hz > 0x3FFFFFFF) {
    error = "cannot record WAV at " + std::to_string(rate_hz) + " Hz";
    return false;
  }
  if (!out_.open(file, error)) return false;
  file_ = out_.get();
  path_ = file;
  rate_hz_ = rate_hz;
  frames_ = 0;
  failure_.clear();
  const auto h = header(rate_hz_, 0);  // sizes come at close()
  if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) {
    fail("cannot write " + path_.string() + ": " + system_message(), error);
    abandon();
    return false;
  }
  return true;
}

bool WavWriter::append(const int16_t* interleaved_lr, std::size_t frames, std::string& error) {
  if (!is_open()) {
    error = "no WAV file is open";
    return false;
  }
  if (!failure_.empty()) {
    error = failure_;
    return false;
  }
  // Written as a subtraction so the test cannot overflow; frames_ never passes kMaxFrames, so
  // kMaxFrames - frames_ does not wrap.
  if (frames > kMaxFrames - frames_) {
    return fail(path_.string() + ": the recording would pass the WAV format's 4 GB limit", error);
  }
  const std::size_t samples = frames * kChannels;
  // Cleared so system_message() does not report a stale errno if fwrite fails without setting one.
  errno = 0;
  std::size_t written = 0;
  // On a little-endian host the samples already have the file's byte order; elsewhere each is
  // rewritten byte by byte into a buffer first.
  if constexpr (std::endian::native == std::endian::little) {
    written = std::fwrite(interleaved_lr, sizeof(int16_t), samples, file_);
  } else {
    std::vector<uint8_t> bytes(samples * 2);
    for (std::size_t i = 0; i < samples; ++i) put_u16(&bytes[2 * i], static_cast<uint16_t>(interleaved_lr[i]));
    written = std::fwrite(bytes.data(), 2, samples, file_);
  }
  if (written != samples) return fail("cannot write " + path_.string() + ": " + system_message(), error);
  frames_ += frames;
  return true;
}

bool WavWriter::close(std::string& error) {
  if (!is_open()) {
    error = "no WAV file is open";
    return false;
  }
  if (!failure_.empty()) {
    error = failure_;
    abandon();
    return false;
  }
  errno = 0;
  // frames_ is at most kMaxFrames, so frames_ * 4 fits in the 32-bit data size.
  const auto h = header(rate_hz_, static_cast<uint32_t>(frames_ * kBytesPerFrame));
  // Buffered samples are flushed before seeking back, and the rewritten header is flushed after
  // it, so a write failure shows up here.
  const bool sized = std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0 &&
                     std::fwrite(h.data(), 1, h.size(), file_) == h.size() && std::fflush(file_) == 0;
  if (!sized) {
    fail("cannot write " + path_.string() + ": " + system_message(), error);
    abandon();
    return false;
  }
  // Cleared before commit, so is_open() is false afterwards whatever commit returns, and the
  // destructor does not close a second time.
  file_ = nullptr;
  return out_.commit(error);
}

// Only the first failure is kept; any later message is reported as that first one.
bool WavWriter::fail(const std::string& what, std::string& error) {
  if (failure_.empty()) failure_ = what;
  error = failure_;
  return false;
}

void WavWriter::abandon() {
  out_.abandon();
  file_ = nullptr;
}

}  // namespace frontend
