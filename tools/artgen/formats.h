// The file formats the game reads, encoded to bytes:
//   NIK  width (int16 LE), height (int16 LE), width x height colour bytes
//   PAL  768 bytes, 256 x (red, green, blue), 6-bit components
//   PCX  128-byte version 5 header, run-length pixel data line by line,
//        then 0Ch and the palette with 8-bit components
//   WAV  canonical 44-byte RIFF WAVE header, PCM mono, then the samples
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"
#include "palette.h"

namespace artgen {

using Bytes = std::vector<uint8_t>;

Bytes encode_nik(const Canvas& picture);
Bytes encode_pal(const Palette& palette);
Bytes encode_pcx(const Canvas& picture, const Palette& palette);
// One scanline of PCX run-length code: runs of 1..63 as C0h|count then the
// byte; a single byte below C0h as itself.
void encode_pcx_line(const uint8_t* line, int length, Bytes& out);
// Unsigned 8-bit mono samples (128 is silence).
Bytes encode_wav8(const std::vector<uint8_t>& samples, uint32_t rate_hz);

}  // namespace artgen
