/*
 * Builds RIFF WAVE files byte by byte in little-endian order. put16 and put32 append numbers,
 * chunk wraps contents in a tagged, sized and even-padded chunk, and wav_bytes assembles a whole
 * file from a WavLayout. The layout's extra chunks, size override and trailer let tests make both
 * valid and deliberately malformed files. ramp makes recognisable sample data.
 */
#include "support/wav_file.h"

namespace testing_support {

void put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  // Low byte first.
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(Bytes& b, uint32_t v) {
  put16(b, static_cast<uint16_t>(v));
  put16(b, static_cast<uint16_t>(v >> 16));
}

void put_text(Bytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }

Bytes chunk(const std::string& tag, const Bytes& contents) {
  Bytes b;
  put_text(b, tag);
  put32(b, static_cast<uint32_t>(contents.size()));
  b.insert(b.end(), contents.begin(), contents.end());
  // The size field keeps the unpadded length; the pad byte comes after the contents.
  if (contents.size() % 2 != 0) b.push_back(0);
  return b;
}

Bytes wav_bytes(const WavLayout& layout) {
  Bytes body;
  put_text(body, "WAVE");
  for (const auto& c : layout.chunks_before_fmt) body.insert(body.end(), c.begin(), c.end());
  if (layout.with_fmt) {
    Bytes fmt;
    // Format tag 1 is PCM.
    put16(fmt, 1);
    put16(fmt, static_cast<uint16_t>(layout.channels));
    put32(fmt, static_cast<uint32_t>(layout.rate_hz));
    // For example, 2 channels of 16 bits give a frame_bytes of 4, and at 22050 Hz a byte rate of
    // 88200; bits below 8 give 0.
    const int frame_bytes = layout.channels * (layout.bits / 8);
    put32(fmt, static_cast<uint32_t>(layout.rate_hz * frame_bytes));
    put16(fmt, static_cast<uint16_t>(frame_bytes));
    put16(fmt, static_cast<uint16_t>(layout.bits));
    fmt.insert(fmt.end(), layout.fmt_extra.begin(), layout.fmt_extra.end());
    const Bytes fmt_chunk = chunk("fmt ", fmt);
    body.insert(body.end(), fmt_chunk.begin(), fmt_chunk.end());
  }
  for (const auto& c : layout.chunks_before_data) body.insert(body.end(), c.begin(), c.end());
  // Written by hand rather than with chunk(), so the size field can be overridden and odd-length
  // data is not padded.
  if (layout.with_data) {
    put_text(body, "data");
    put32(body, layout.data_size_field.value_or(static_cast<uint32_t>(layout.data.size())));
    body.insert(body.end(), layout.data.begin(), layout.data.end());
  }
  body.insert(body.end(), layout.trailer.begin(), layout.trailer.end());
  Bytes file;
  put_text(file, "RIFF");
  // The RIFF size counts everything after this field, starting with "WAVE".
  put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

Bytes ramp(std::size_t n, uint8_t first) {
  Bytes b(n);
  // Values wrap past 255: a first of 254 gives 254, 255, 0, 1 and so on.
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i);
  return b;
}

}  // namespace testing_support
