// WAV files made on the spot, whole or broken on purpose, for the sound
// readers' tests, benchmarks and fuzz seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

using Bytes = std::vector<uint8_t>;

// Little-endian numbers and tags appended to `b`.
void put16(Bytes& b, uint16_t v);
void put32(Bytes& b, uint32_t v);
void put_text(Bytes& b, const std::string& text);

// One RIFF chunk: tag, size, contents (padded to an even length).
Bytes chunk(const std::string& tag, const Bytes& contents);

struct WavLayout {
  int16_t channels = 1;
  int32_t rate_hz = 22050;
  int16_t bits = 8;
  Bytes data;
  std::vector<Bytes> chunks_before_fmt;
  std::vector<Bytes> chunks_before_data;
  Bytes fmt_extra;                          // bytes after the 16-byte PCM block
  std::optional<uint32_t> data_size_field;  // else the data's true length
  Bytes trailer;                            // after the data chunk
  bool with_fmt = true;                     // false: no "fmt " chunk at all
  bool with_data = true;                    // false: no "data" chunk at all
};

// A RIFF WAVE file laid out as `layout` says.
Bytes wav_bytes(const WavLayout& layout);

// `n` bytes counting up from `first`.
Bytes ramp(std::size_t n, uint8_t first = 0);

}  // namespace testing_support
