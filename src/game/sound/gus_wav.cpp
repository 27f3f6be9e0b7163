// GUS: WAV sound data converted and written into card memory, and voices
// started on it.
// Card format: one signed 8-bit byte per frame, the first channel only (the
// high byte of a 16-bit sample). Written through GUSPoke (registers 43h/44h,
// DRAM I/O at +107h); played through the voice operations.
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/sound/gf1_regs.h"
#include "game/sound/gus.h"
#include "game/sound/litwav.h"
#include "game/sound/wav_upload.h"
#include "pc/dos.h"

namespace sound {

int16_t DO_LOWMEM_IN_LOAD_PETIT_WAV = 0;

namespace {

constexpr std::size_t kUploadBlock = 512;
constexpr int32_t kDirectPlayAddress = 1;
constexpr uint8_t kDirectPlayVoice = 1;
constexpr uint8_t kControlStop = gf1::control::kStop;
constexpr uint8_t kControlLoop = gf1::control::kLoop;
constexpr uint8_t kControlBidirectional = gf1::control::kBidirectional;
constexpr uint16_t kLoudest = 0xFFFF;
constexpr uint8_t kPanCentre = 7;
// The wait's poll interval: close to what the driver's empty counting loop
// took on the machines it was written for, and long enough for a voice of
// 250 Hz or more to move between two polls.
constexpr uint32_t kWaitPollMs = 5;

bool playable_width(int16_t nbbits) { return nbbits == 8 || nbbits == 16; }

constexpr int32_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The encoding of the samples: the format tag, or an extensible file's
// sub-format. Only plain PCM is uploaded: any other encoding (A-law, mu-law,
// ADPCM, float) read as PCM bytes would play as noise.
int32_t sample_format(const char* nf, const wavfmt& fmt) {
  const auto tag = static_cast<uint16_t>(fmt.format);
  return tag == kFormatExtensible ? litsousformat(nf) : tag;
}

const char* format_name(int32_t tag) {
  switch (tag) {
    case 2:
      return " (Microsoft ADPCM)";
    case 3:
      return " (IEEE float)";
    case 6:
      return " (A-law)";
    case 7:
      return " (mu-law)";
    case 0x11:
      return " (IMA ADPCM)";
    case 0x50:
      return " (MPEG)";
    case 0x55:
      return " (MPEG layer 3)";
    default:
      return "";
  }
}

std::string format_refusal(const wavfmt& fmt, int32_t samples) {
  char text[96];
  const auto tag = static_cast<uint16_t>(fmt.format);
  if (tag != kFormatExtensible) {
    std::snprintf(text, sizeof text, "format %u%s, not plain PCM", static_cast<unsigned>(tag), format_name(tag));
  } else if (samples < 0) {
    std::snprintf(text, sizeof text, "format FFFEh (extensible) without its sub-format");
  } else {
    std::snprintf(text, sizeof text, "format FFFEh (extensible) of sub-format %d%s, not plain PCM", samples,
                  format_name(samples));
  }
  return text;
}

// The value for the voice's frequency register: rate x 11 / 441, truncated,
// in 32 bits (formed in 64 so that no rate overflows).
int32_t frequency_value(int32_t rate_hz) { return static_cast<int32_t>(static_cast<int64_t>(rate_hz) * 11 / 441); }

// The file's format, checked, and the file open at its first byte of sound
// data (past the dropped low byte of a 16-bit file). Null when the upload
// refuses the file; nothing has touched the card then.
std::FILE* open_sound_data(const char* nf, wavfmt& fmt) {
  const int32_t data_pos = litfmt(&fmt, nf);
  if (data_pos == -1) return nullptr;
  if (sample_format(nf, fmt) != kFormatPcm || !playable_width(fmt.nbbits) || fmt.chanel < 1) return nullptr;
  std::FILE* f = dos::fopen(nf, "rb");
  if (f == nullptr) return nullptr;
  if (std::fseek(f, data_pos, SEEK_SET) != 0) {
    std::fclose(f);
    return nullptr;
  }
  if (fmt.nbbits == 16) std::fgetc(f);
  return f;
}

// Writes every `step`-th byte of the sound data from card address `addr` on,
// never at or above GusMem, and returns the address after the last byte
// written. The position of the next byte to take is carried from block to
// block, so frames stay aligned whatever the step.
uint32_t upload(std::FILE* f, const wavfmt& fmt, uint32_t step, uint32_t addr) {
  unsigned char block[kUploadBlock];
  const uint64_t data_size = fmt.taille_en_octets;
  uint64_t consumed = 0;
  uint64_t next = 0;  // index, in the coming block, of the next byte to take
  while (consumed < data_size) {
    const std::size_t got = std::fread(block, 1, sizeof block, f);
    if (got == 0 || addr >= GusMem) break;
    uint64_t usable = got;
    if (consumed + got > data_size) {
      usable = data_size - consumed;
      consumed = data_size;
    } else {
      consumed += got;
    }
    uint64_t i = next;
    for (; i < usable && addr < GusMem; i += step) {
      const uint8_t byte = fmt.nbbits == 8 ? static_cast<uint8_t>(block[i] + 128) : block[i];
      GUSPoke(static_cast<int32_t>(addr), byte);
      ++addr;
    }
    next = i >= got ? i - got : 0;
  }
  return addr;
}

uint32_t frame_step(const wavfmt& fmt, int channels) {
  return static_cast<uint32_t>(fmt.nbbits / 8) * static_cast<uint32_t>(channels);
}

}  // namespace

std::string wav_refusal(const char* nf) {
  wavfmt fmt{};
  if (litfmt(&fmt, nf) == -1) {
    std::FILE* f = dos::fopen(nf, "rb");
    if (f == nullptr) return "cannot be opened";
    std::fclose(f);
    if (cherchedansfichier("fmt ", nf, -1) == 0) return "has no \"fmt \" tag";
    if (cherchedansfichier("data", nf, -1) == 0) return "has no \"data\" tag";
    return "ends inside its format fields or its data size";
  }
  const int32_t samples = sample_format(nf, fmt);
  if (samples != kFormatPcm) return format_refusal(fmt, samples);
  if (!playable_width(fmt.nbbits)) return std::to_string(fmt.nbbits) + " bits per sample (8 or 16 are played)";
  if (fmt.chanel < 1) return std::to_string(fmt.chanel) + " channels";
  std::FILE* f = dos::fopen(nf, "rb");
  if (f == nullptr) return "cannot be opened";
  std::fclose(f);
  return {};
}

// Addresses are unsigned for the memory limit: an address at or above GusMem
// (a negative one included) is never written.
int32_t loadpetitwav(int32_t addr, const char* nf, int32_t* freq) {
  wavfmt fmt{};
  std::FILE* f = open_sound_data(nf, fmt);
  if (f == nullptr) return -1;
  int channels = fmt.chanel;
  // Low-memory mode keeps every second frame, at half the rate.
  if (DO_LOWMEM_IN_LOAD_PETIT_WAV != 0) channels *= 2;
  const uint32_t end = upload(f, fmt, frame_step(fmt, channels), static_cast<uint32_t>(addr));
  std::fclose(f);
  int32_t rate_hz = fmt.sampling_rate;
  if (DO_LOWMEM_IN_LOAD_PETIT_WAV != 0) rate_hz /= 2;
  if (freq != nullptr) *freq = frequency_value(rate_hz);
  return static_cast<int32_t>(end);
}

void playonvoie(uint8_t V, int32_t Freq, int32_t deb, int32_t fin, uint8_t loop, uint8_t pingpong) {
  uint8_t mode = 0;
  if (loop != 0) mode |= kControlLoop;
  if (pingpong != 0) mode |= kControlBidirectional;
  GUSVoiceControl(V, kControlStop);
  GUSSetVolume(V, kLoudest);
  GUSSetBalance(V, kPanCentre);
  GUSSetFreq(V, static_cast<uint16_t>(Freq & 0xFFFF));
  GUSPlayVoice(V, 0, deb, deb, fin);
  GUSVoiceControl(V, mode);
}

// Uploads at card address 1 (over the bank's first sample) whatever the
// low-memory mode, and plays on voice 1. The wait ends when the voice
// reaches the end or stops moving, or when a key is waiting (left unread).
int32_t playpetitwav(const char* nf, uint8_t flagwait) {
  wavfmt fmt{};
  std::FILE* f = open_sound_data(nf, fmt);
  if (f == nullptr) return -1;
  const auto end = static_cast<int32_t>(upload(f, fmt, frame_step(fmt, fmt.chanel), kDirectPlayAddress));
  std::fclose(f);
  playonvoie(kDirectPlayVoice, frequency_value(fmt.sampling_rate), kDirectPlayAddress, end, 0, 0);
  if (flagwait != 0) {
    int32_t last = 0;
    for (;;) {
      const int32_t pos = VoicePos(kDirectPlayVoice);
      if (pos >= end || pos == last) break;
      if (dos::kbhit()) break;
      dos::delay(kWaitPollMs);
      last = pos;
    }
  }
  return end;
}

}  // namespace sound
