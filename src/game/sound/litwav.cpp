// LITWAV: the format and the sound data of a RIFF WAVE file, found by
// searching for the "fmt " and "data" tags as plain byte patterns from the
// start of the file (the chunk structure is not walked).
//
// Fields, counted from the first byte of the tag found: "fmt " + 8 format,
// +10 channels, +12 rate, +16 bytes per second, +20 block alignment, +22 bits
// per sample (20 bytes, little-endian); "data" + 4 the sound data's length,
// "data" + 8 its first byte.
#include "game/sound/litwav.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "pc/dos.h"

namespace sound {

namespace {

constexpr std::size_t kSearchBlock = 4096;
constexpr long kFormatFieldsOffset = 8;
constexpr std::size_t kFormatFieldsSize = 20;
constexpr long kDataSizeOffset = 4;
constexpr int32_t kDataOffset = 8;

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Reads exactly `size` bytes at `pos` of the file; false when the file
// cannot be opened or ends before them.
bool read_at(const char* nf, long pos, unsigned char* out, std::size_t size) {
  std::FILE* f = dos::fopen(nf, "rb");
  if (f == nullptr) return false;
  const bool ok = std::fseek(f, pos, SEEK_SET) == 0 && std::fread(out, 1, size, f) == size;
  std::fclose(f);
  return ok;
}

}  // namespace

// A byte that breaks a partial match is compared again with the first
// pattern byte; that restart is complete for patterns that, like "fmt " and
// "data", have no proper prefix that is also a suffix.
int32_t cherchedansfichier(const char* ch, const char* nf, int32_t posdepart) {
  if (ch == nullptr || ch[0] == '\0') return 0;
  std::FILE* f = dos::fopen(nf, "rb");
  if (f == nullptr) return 0;
  if (posdepart != -1 && std::fseek(f, static_cast<long>(posdepart) + 1, SEEK_SET) != 0) {
    std::fclose(f);
    return 0;
  }
  const std::size_t length = std::strlen(ch);
  std::size_t matched = 0;
  int64_t examined = 0;
  unsigned char block[kSearchBlock];
  while (matched < length) {
    const std::size_t got = std::fread(block, 1, sizeof block, f);
    if (got == 0) break;
    for (std::size_t i = 0; i < got && matched < length; ++i) {
      const auto byte = static_cast<char>(block[i]);
      if (byte == ch[matched]) {
        ++matched;
      } else {
        matched = byte == ch[0] ? 1 : 0;
      }
      ++examined;
    }
  }
  std::fclose(f);
  if (matched < length) return 0;
  const int64_t position = examined - static_cast<int64_t>(length);
  // A position that a 32-bit result cannot hold is as good as not found.
  return position <= INT32_MAX ? static_cast<int32_t>(position) : 0;
}

// A file that ends inside the format fields or inside the data size is a
// failure (-1), like one without the tags: its fields would mean nothing.
int32_t litfmt(wavfmt* pvf, const char* nf) {
  if (pvf == nullptr) return -1;
  const int32_t fmt_pos = cherchedansfichier("fmt ", nf, -1);
  if (fmt_pos == 0) return -1;
  unsigned char fields[kFormatFieldsSize];
  if (!read_at(nf, static_cast<long>(fmt_pos) + kFormatFieldsOffset, fields, sizeof fields)) return -1;
  pvf->format = static_cast<int16_t>(le16(fields + 0));
  pvf->chanel = static_cast<int16_t>(le16(fields + 2));
  pvf->sampling_rate = static_cast<int32_t>(le32(fields + 4));
  pvf->aver_bps = static_cast<int32_t>(le32(fields + 8));
  pvf->ba = static_cast<int16_t>(le16(fields + 12));
  pvf->nbbits = static_cast<int16_t>(le16(fields + 14));
  pvf->taille_en_octets = le32(fields + 16);

  const int32_t data_pos = cherchedansfichier("data", nf, -1);
  if (data_pos == 0 || data_pos > INT32_MAX - kDataOffset) return -1;
  unsigned char size[4];
  if (!read_at(nf, static_cast<long>(data_pos) + kDataSizeOffset, size, sizeof size)) return -1;
  pvf->taille_en_octets = le32(size);
  return data_pos + kDataOffset;
}

int32_t litsousformat(const char* nf) {
  constexpr long kChunkSizeOffset = 4;
  constexpr uint32_t kExtensibleChunkSize = 40;
  constexpr long kSubFormatOffset = kFormatFieldsOffset + 24;
  const int32_t fmt_pos = cherchedansfichier("fmt ", nf, -1);
  if (fmt_pos == 0) return -1;
  unsigned char size[4];
  if (!read_at(nf, static_cast<long>(fmt_pos) + kChunkSizeOffset, size, sizeof size)) return -1;
  if (le32(size) < kExtensibleChunkSize) return -1;
  unsigned char tag[2];
  if (!read_at(nf, static_cast<long>(fmt_pos) + kSubFormatOffset, tag, sizeof tag)) return -1;
  return le16(tag);
}

}  // namespace sound
