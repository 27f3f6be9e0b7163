// Every kind of bad input the program reads from outside, in one table, with
// the answer each gets: the reader's status, what the user is told, and what
// else happens (or, as important, does not).
//
//   NIK, PAL   read_nik / read_pal status; the reason the driver prints
//              after "cannot use FILE: "; the size and block handed back
//   PCX        no status (the title is only shown, never refused); what
//              the host is told; what viewpcx draws and the palette it sets
//   WAV        loadpetitwav at card address 1 of a 256 KB card; the reason
//              the sample bank prints; what reached card memory
//   setup      initjoueur status; its console message; the players after it
//   ULTRASND   get_env_base_gus; the bases then probed, card at 220h
//   distance   the program's exit status; its message on standard error;
//              what reached the console
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/images/picnik.h"
#include "game/images/viewpcx.h"
#include "game/race/race.h"
#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"
#include "game/sound/wav_upload.h"
#include "pc/gf1.h"
#include "pc/machine.h"
#include "sound_support.h"
#include "support/bound_machine.h"
#include "support/console_capture.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;
using testing_support::InDirectory;
using testing_support::TempDir;

// Chooses which answer method of Row reads a table row.
enum class Kind { Nik, Pal, Pcx, Wav, Setup, Ultrasnd, Distance };

// What one row was seen to do. The effect is a short text compared exactly with the row's expected
// effect.
struct Answer {
  int status = 0;
  std::string message;
  std::string effect;
};

// One row of kTable: the bad input, its kind, and the status, message and effect it must give.
struct BadInput {
  const char* name;
  Kind kind;
  Bytes input;  // the file's bytes, or the text of the variable or argument
  // The expected status, compared exactly.
  int status;
  const char* message;  // found in what the user is told; "" when told nothing
  // The expected effect text, compared exactly with what the answer method builds.
  const char* effect;
};

// Lets googletest print a row by its name rather than by its bytes.
void PrintTo(const BadInput& row, std::ostream* os) { *os << row.name; }

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Concatenation: a is copied first, and std::copy returns the end of that copy, where b then
// begins.
Bytes operator+(const Bytes& a, const Bytes& b) {
  Bytes joined(a.size() + b.size());
  std::copy(b.begin(), b.end(), std::copy(a.begin(), a.end(), joined.begin()));
  return joined;
}

// A marker standing for "no file at all" / "variable not set".
const Bytes kAbsent = text("\x01(absent)");

// ---- Inputs -------------------------------------------------------------

Bytes nik(int16_t width, int16_t height, std::size_t pixels) {
  // A header for width x height followed by `pixels` bytes valued 1 to 200 in turn; a count other
  // than width x height gives a cut or an overlong file, as in nik(10, 10, 99), one pixel short.
  Bytes b = testing_support::nik_bytes(width, height, {});
  for (std::size_t i = 0; i < pixels; ++i) b.push_back(static_cast<uint8_t>(1 + i % 200));
  return b;
}

Bytes pcx_header() {
  Bytes h(128, 0);
  // The PCX manufacturer byte 0Ah, version 5, run-length encoding and 8 bits a pixel; every other
  // header field stays zero.
  h[0] = 0x0A, h[1] = 5, h[2] = 1, h[3] = 8;
  return h;
}

// `runs` runs of 63 pixels of colour 9; 1016 runs and two pixels fill the picture.
Bytes pcx_runs(int runs) {
  Bytes b;
  // With both top bits set, a byte's low six bits are a run length: FFh is a run of 63, followed
  // by the colour.
  for (int i = 0; i < runs; ++i) b.push_back(0xFF), b.push_back(9);
  return b;
}

// C0h + 55 is a run of 55, ending the picture exactly at 320 x 200.
Bytes whole_pixels() { return pcx_runs(1015) + Bytes{0xC0 + 55, 9}; }  // 1015 x 63 + 55 = 64000

// The marker byte and 256 colours of 3 bytes each, all valued 4 to 203, so a DAC set from it is
// never all zero.
Bytes palette_block(uint8_t marker) {
  Bytes b{marker};
  for (int i = 0; i < 768; ++i) b.push_back(static_cast<uint8_t>(4 + i % 200));
  return b;
}

// An 11025 Hz file holding a ramp of `data_bytes` bytes; `size_field`, when given, replaces the
// data size the file declares, so the declared size can differ from the bytes present.
Bytes wav(int16_t channels, int16_t bits, std::size_t data_bytes, std::optional<uint32_t> size_field = {}) {
  testing_support::WavLayout w;
  w.channels = channels;
  w.bits = bits;
  w.rate_hz = 11025;
  w.data = testing_support::ramp(data_bytes, 1);
  w.data_size_field = size_field;
  return testing_support::wav_bytes(w);
}

// A file whose format tag says `tag`; an extensible one (FFFEh) carries
// `sub_format` in its sub-format GUID when given.
Bytes wav_format(uint16_t tag, int16_t bits, std::optional<uint16_t> sub_format = {}) {
  testing_support::WavLayout w;
  w.bits = bits;
  w.rate_hz = 11025;
  // 64 data bytes, enough that a refusal cannot come from a lack of data.
  w.data = testing_support::ramp(64, 1);
  // The two bytes lo and hi are where the sub-format is placed in the extra format block; the rest
  // of the block is fixed.
  if (sub_format) {
    const auto b = static_cast<uint8_t>(bits);
    const auto lo = static_cast<uint8_t>(*sub_format & 0xFF);
    const auto hi = static_cast<uint8_t>(*sub_format >> 8);
    w.fmt_extra = {22, 0, b, 0, 4, 0, 0, 0, lo, hi, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  }
  Bytes bytes = testing_support::wav_bytes(w);
  // Offset 20 is the format tag, right after the 12-byte RIFF header and the 8-byte fmt chunk
  // header; it is overwritten low byte first after the file is built.
  bytes[20] = static_cast<uint8_t>(tag & 0xFF);
  bytes[21] = static_cast<uint8_t>(tag >> 8);
  return bytes;
}

// Rebuilt from an 8-bit mono file whose fmt chunk is the 24 bytes at offset 12 and whose data
// chunk runs from offset 36. The RIFF size is left zero.
Bytes wav_without(const std::string& tag) {
  Bytes full = wav(1, 8, 64);
  Bytes b = text("RIFF") + Bytes{0, 0, 0, 0} + text("WAVE");
  const Bytes fmt_chunk(full.begin() + 12, full.begin() + 12 + 24);
  const Bytes data_chunk(full.begin() + 36, full.end());
  if (tag != "fmt ") b = b + fmt_chunk;
  if (tag != "data") b = b + data_chunk;
  return b;
}

// Takes a copy and truncates it: cut(wav(1, 8, 64), 42) stops two bytes into the data size field
// at offsets 40 to 43.
Bytes cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

Bytes repeat(uint8_t byte, std::size_t n) { return Bytes(n, byte); }

// ---- Answers ------------------------------------------------------------

struct Row : ::testing::TestWithParam<BadInput> {
  // Members are built in declaration order, so dir exists before in_dir enters it. Everything the
  // host is told is gathered in `told`, one line per report.
  Row() : in_dir(dir.path()) {
    machine.host_report.set_sink([this](const std::string& text) { told += text + "\n"; });
  }

  void write(const char* name, const Bytes& bytes) {
    // kAbsent leaves no file, for the "missing" rows.
    if (bytes != kAbsent) dir.write(name, bytes);
  }

  Answer nik_answer(const Bytes& input) {
    write("f.nik", input);
    // Preset to -7 so a reader that never stored a size shows as "size kept".
    int16_t w = -7, h = -7;
    uint8_t* block = nullptr;
    const int16_t status = images::read_nik("f.nik", &w, &h, &block);
    std::string size = w == -7 && h == -7 ? "size kept" : "size " + std::to_string(w) + " x " + std::to_string(h);
    // The message is the text the driver gives for the status, not anything the reader printed.
    Answer a{status, images::pic_status_text(status), size + (block ? ", block" : ", no block")};
    images::delete_nik(block);
    return a;
  }

  Answer pal_answer(const Bytes& input) {
    write("f.pal", input);
    uint8_t* block = nullptr;
    const int16_t status = images::read_pal("f.pal", &block);
    Answer a{status, images::pic_status_text(status), block ? "block" : "no block"};
    images::delete_pal(block);
    return a;
  }

  // The 64 KB video window is filled with EEh and the DAC saved, so a call that drew nothing and
  // set no colour is told apart from one that drew black.
  Answer pcx_answer(const Bytes& input) {
    write("f.pcx", input);
    uint8_t* window = machine.vga.window();
    std::fill(window, window + 0x10000, 0xEE);
    const pc::Palette before = machine.vga.dac();
    images::viewpcx("f.pcx");
    const pc::Palette dac = machine.vga.dac();
    if (std::all_of(window, window + 0x10000, [](uint8_t b) { return b == 0xEE; }) && dac == before) {
      return {0, told, "screen and palette untouched"};
    }
    // The picture's pixels end at the last one that is not colour 0.
    int drawn = 64000;
    while (drawn > 0 && window[drawn - 1] == 0) --drawn;
    // A palette is "black" only when every DAC entry is zero.
    const bool black = std::all_of(dac.begin(), dac.end(), [](uint8_t c) { return c == 0; });
    // Any change between offset 64062 and the end of the 64 KB window is noted in the effect.
    const bool tail_clean = std::all_of(window + 64062, window + 0x10000, [](uint8_t b) { return b == 0xEE; });
    return {0, told,
            std::to_string(drawn) + " pixels of picture, palette " + (black ? "black" : "set") +
                (tail_clean ? "" : ", written past offset 64061")};
  }

  // A 256 KB card at 240h that ULTRASND names, so initgus must find it. loadpetitwav returns the
  // card address after the last byte and starts at address 1, so end - 1 bytes were loaded: 64
  // bytes of 16-bit stereo are 16 frames, one byte each, ending at 17.
  Answer wav_answer(const Bytes& input) {
    write("f.wav", input);
    pc::Gf1 card(machine.bus, pc::Gf1Config{0x240, 256});
    machine.environment.set("ULTRASND", "240");
    EXPECT_EQ(sound::initgus(), 1);
    machine.bus.start_trace();
    const int32_t end = sound::loadpetitwav(1, "f.wav", nullptr);
    const auto trace = machine.bus.stop_trace();
    // Any port access during the load counts as the card being touched.
    std::string effect = trace.empty() ? "card untouched" : std::to_string(end - 1) + " bytes in card memory";
    return {end, sound::wav_refusal("f.wav"), effect};
  }

  // The player count is set to 7 beforehand so a refused file shows it kept. The count is read as
  // its byte minus '0': 'E' gives 21, '/' gives -1 and FFh gives 207; each player's key then
  // prints as a character.
  Answer setup_answer(const Bytes& input) {
    write("setup.mrt", input);
    testing_support::ConsoleCapture console(machine.console);
    race::joueur jd[race::kMaxPlayers] = {};
    race::nbjoueurglob = 7;
    const int16_t status = race::initjoueur(jd);
    const std::string said = console.text();
    std::string effect = "players kept (" + std::to_string(race::nbjoueurglob) + ")";
    if (status == 0) {
      effect = std::to_string(race::nbjoueurglob) + " players:";
      for (int i = 0; i < race::nbjoueurglob; ++i) effect += std::string(" ") + static_cast<char>(jd[i].touche);
    }
    return {status, said, effect};
  }

  // The base is read before the trace starts, so only initgus's port accesses are traced. The
  // status is the base parsed from ULTRASND, whatever the probes then find.
  Answer ultrasnd_answer(const Bytes& input) {
    if (input != kAbsent) machine.environment.set("ULTRASND", std::string(input.begin(), input.end()));
    pc::Gf1 card(machine.bus, pc::Gf1Config{0x220, 256});
    const uint16_t base = sound::get_env_base_gus();
    machine.bus.start_trace();
    sound::initgus();
    // A probe, and the reset of the card found, select the reset register
    // (4Ch) at base + 103h.
    std::string probes;
    int last = -1;
    for (const pc::PortAccess& a : machine.bus.stop_trace()) {
      if (a.dir != pc::PortAccess::Dir::Out || a.width != 8 || a.value != 0x4C) continue;
      // The probed base: an out of 4Ch to port 323h names base 220h.
      const int probed = a.port - 0x103;
      // A probe and the reset that follows at the same base count once.
      if (probed == last) continue;
      char name[8];
      // Each base in hex with an "h", separated by a space after the first.
      std::snprintf(name, sizeof name, "%s%Xh", probes.empty() ? "" : " ", probed);
      probes += name;
      last = probed;
    }
    // GusBase nonzero means initgus settled on a card.
    return {base, "", "probes " + probes + (sound::GusBase != 0 ? ", card found" : ", no card")};
  }

  // Runs the whole program with the distance argument and a key script, catching standard error in
  // a temporary file; the effect is the console's "Distance:" line, or why there is none.
  Answer distance_answer(const Bytes& input) {
    testing_support::write_game_data(dir);
    const std::string argument(input.begin(), input.end());
    // Standard error, where the program refuses the argument, into a file.
    std::fflush(stderr);
    const int saved = dup(2);
    std::FILE* err = std::tmpfile();
    dup2(fileno(err), 2);
    // No players, so the race ends at once.
    testing_support::GameRun run(dir, "0 n\n1 0\n1 <Enter>\n2 n\n3 <Space>\n4 x\n", {argument});
    // Flushed again so everything the run wrote reaches the file before descriptor 2 is restored.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // Back to the start to read what the run wrote.
    std::rewind(err);
    std::string message;
    for (int c; (c = std::fgetc(err)) != EOF;) message += static_cast<char>(c);
    std::fclose(err);
    const std::string& out = run.output();
    std::string effect = "console untouched";
    if (!out.empty()) {
      const auto at = out.find("Distance:");
      // From "Distance:" to the end of that line.
      effect = at == std::string::npos ? "no distance" : out.substr(at, out.find('\n', at) - at);
    }
    return {run.status(), message, effect};
  }

  Answer answer(const BadInput& row) {
    switch (row.kind) {
      case Kind::Nik: return nik_answer(row.input);
      case Kind::Pal: return pal_answer(row.input);
      case Kind::Pcx: return pcx_answer(row.input);
      case Kind::Wav: return wav_answer(row.input);
      case Kind::Setup: return setup_answer(row.input);
      case Kind::Ultrasnd: return ultrasnd_answer(row.input);
      case Kind::Distance: return distance_answer(row.input);
    }
    // Reached only for a value outside the enum.
    return {};
  }

  // Host reports, one line each, collected by the sink set in the constructor.
  std::string told;  // what the host was told
  TempDir dir;
  // Must stay after dir, since it is built from dir.path().
  InDirectory in_dir;
  testing_support::BoundMachine pc;
  // The machine that the readers and the card work through during a row.
  pc::Machine& machine = pc.machine;
};

TEST_P(Row, GetsItsAnswer) {
  const BadInput& row = GetParam();
  const Answer a = answer(row);
  EXPECT_EQ(a.status, row.status);
  // An empty expected message means the user must be told nothing; otherwise the expected text
  // only has to appear in what was told.
  if (std::string(row.message).empty()) {
    EXPECT_EQ(a.message, "");
  } else {
    EXPECT_NE(a.message.find(row.message), std::string::npos) << "told: " << a.message;
  }
  // Unlike the message, the effect must match exactly.
  EXPECT_EQ(a.effect, row.effect);
}

// The status every reader here gives a damaged file.
constexpr int kDamaged = images::PIC_BAD_FILE;
constexpr const char* kDamagedText = "damaged: shorter than it should be, or not laid out as expected";
constexpr const char* kNoPixelsText = "no memory block for it, or it holds no pixels";
// Ends at the opening quote, so the refused argument follows it. 65541 keeps its low 16 bits, 5,
// and races; 65536, whose low bits are 0, and -65531 are refused.
constexpr const char* kDistanceText = "the race distance must be a whole number of hits from 1 to 32766, not \"";
// Ten thousand zeros: "260" before them still gives base 260h, and before "5" they give distance
// 5.
const std::string kLong(10000, '0');

// clang-format off
const BadInput kTable[] = {
    // NIK bitmaps.
    {"NikMissing", Kind::Nik, kAbsent, -2, "cannot be opened", "size kept, no block"},
    {"NikEmpty", Kind::Nik, {}, kDamaged, kDamagedText, "size kept, no block"},
    {"NikHeaderCut", Kind::Nik, {0x40, 0x01, 0xC8}, kDamaged, kDamagedText, "size kept, no block"},
    {"NikPixelsCut", Kind::Nik, nik(10, 10, 99), kDamaged, kDamagedText, "size 10 x 10, no block"},
    {"NikTrailingBytes", Kind::Nik, nik(2, 3, 1006), 1, "loaded", "size 2 x 3, block"},
    {"NikZeroWidth", Kind::Nik, nik(0, 5, 10), -1, kNoPixelsText, "size 0 x 5, no block"},
    {"NikZeroHeight", Kind::Nik, nik(5, 0, 10), -1, kNoPixelsText, "size 5 x 0, no block"},
    {"NikNegativeWidth", Kind::Nik, nik(-1, 5, 10), kDamaged, kDamagedText, "size -1 x 5, no block"},
    {"NikNegativeHeight", Kind::Nik, nik(5, -32768, 10), kDamaged, kDamagedText, "size 5 x -32768, no block"},
    {"NikHuge", Kind::Nik, nik(32767, 32767, 10), kDamaged, kDamagedText, "size 32767 x 32767, no block"},
    {"NikOnePixelTooMany", Kind::Nik, nik(256, 256, 65536), kDamaged, kDamagedText, "size 256 x 256, no block"},
    {"NikLargestBlock", Kind::Nik, nik(255, 257, 65535), 1, "loaded", "size 255 x 257, block"},
    // PAL palettes.
    {"PalEmpty", Kind::Pal, {}, kDamaged, kDamagedText, "no block"},
    {"PalOneByteShort", Kind::Pal, repeat(7, 767), kDamaged, kDamagedText, "no block"},
    {"PalTrailingBytes", Kind::Pal, repeat(7, 768 + 100), 1, "loaded", "block"},
    // PCX title pictures: shown as far as they go, never refused.
    {"PcxMissing", Kind::Pcx, kAbsent, 0, "f.pcx is not in the current directory", "screen and palette untouched"},
    {"PcxEmpty", Kind::Pcx, {}, 0, "", "0 pixels of picture, palette black"},
    {"PcxHeaderOnly", Kind::Pcx, pcx_header(), 0, "", "0 pixels of picture, palette black"},
    {"PcxEndsEarly", Kind::Pcx, pcx_header() + pcx_runs(100), 0, "", "6300 pixels of picture, palette black"},
    {"PcxNoPaletteMarker", Kind::Pcx, pcx_header() + whole_pixels() + palette_block(0x0D), 0, "",
     "64000 pixels of picture, palette black"},
    {"PcxWhole", Kind::Pcx, pcx_header() + whole_pixels() + palette_block(0x0C), 0, "",
     "64000 pixels of picture, palette set"},
    {"PcxRunPastTheEnd", Kind::Pcx, pcx_header() + pcx_runs(1016) + palette_block(0x0C), 0, "",
     "64000 pixels of picture, palette set"},
    {"PcxMoreDataThanThePicture", Kind::Pcx, pcx_header() + whole_pixels() + pcx_runs(500) + palette_block(0x0C), 0,
     "", "64000 pixels of picture, palette set"},
    // The marker right behind the pixels is used, whatever follows it.
    {"PcxJunkAfterThePalette", Kind::Pcx, pcx_header() + whole_pixels() + palette_block(0x0C) + repeat(1, 5000), 0,
     "", "64000 pixels of picture, palette set"},
    // WAV sounds.
    {"WavMissing", Kind::Wav, kAbsent, -1, "cannot be opened", "card untouched"},
    {"WavEmpty", Kind::Wav, {}, -1, "has no \"fmt \" tag", "card untouched"},
    {"WavNoFmtChunk", Kind::Wav, wav_without("fmt "), -1, "has no \"fmt \" tag", "card untouched"},
    {"WavNoDataChunk", Kind::Wav, wav_without("data"), -1, "has no \"data\" tag", "card untouched"},
    {"WavCutInTheFormat", Kind::Wav, wav_without("fmt ") + text("fmt ") + Bytes{16, 0, 0, 0, 1, 0, 1, 0}, -1,
     "ends inside its format fields or its data size", "card untouched"},
    {"WavCutInTheDataSize", Kind::Wav, cut(wav(1, 8, 64), 42), -1, "ends inside its format fields or its data size",
     "card untouched"},
    {"WavNoChannels", Kind::Wav, wav(0, 8, 64), -1, "0 channels", "card untouched"},
    {"WavNegativeChannels", Kind::Wav, wav(-1, 8, 64), -1, "-1 channels", "card untouched"},
    // A channel count no sound has is harmless: one byte of every frame.
    {"WavHugeChannelCount", Kind::Wav, wav(32767, 8, 64), 2, "", "1 bytes in card memory"},
    {"Wav0Bits", Kind::Wav, wav(1, 0, 64), -1, "0 bits per sample (8 or 16 are played)", "card untouched"},
    {"Wav4Bits", Kind::Wav, wav(1, 4, 64), -1, "4 bits per sample (8 or 16 are played)", "card untouched"},
    {"Wav12Bits", Kind::Wav, wav(1, 12, 64), -1, "12 bits per sample (8 or 16 are played)", "card untouched"},
    {"Wav24Bits", Kind::Wav, wav(1, 24, 64), -1, "24 bits per sample (8 or 16 are played)", "card untouched"},
    {"Wav32Bits", Kind::Wav, wav(1, 32, 64), -1, "32 bits per sample (8 or 16 are played)", "card untouched"},
    // Samples that are not plain PCM would play as noise.
    {"WavALaw", Kind::Wav, wav_format(6, 8), -1, "format 6 (A-law), not plain PCM", "card untouched"},
    {"WavMuLaw", Kind::Wav, wav_format(7, 8), -1, "format 7 (mu-law), not plain PCM", "card untouched"},
    {"WavMsAdpcm", Kind::Wav, wav_format(2, 4), -1, "format 2 (Microsoft ADPCM), not plain PCM", "card untouched"},
    {"WavImaAdpcm", Kind::Wav, wav_format(0x11, 4), -1, "format 17 (IMA ADPCM), not plain PCM", "card untouched"},
    {"WavFloat", Kind::Wav, wav_format(3, 32), -1, "format 3 (IEEE float), not plain PCM", "card untouched"},
    {"WavFloatOf16Bits", Kind::Wav, wav_format(3, 16), -1, "format 3 (IEEE float)", "card untouched"},
    {"WavUnknownFormat", Kind::Wav, wav_format(0x1234, 8), -1, "format 4660, not plain PCM", "card untouched"},
    {"WavExtensiblePcm", Kind::Wav, wav_format(0xFFFE, 16, 1), 33, "", "32 bytes in card memory"},
    {"WavExtensibleFloat", Kind::Wav, wav_format(0xFFFE, 32, 3), -1,
     "format FFFEh (extensible) of sub-format 3 (IEEE float), not plain PCM", "card untouched"},
    {"WavExtensibleALaw", Kind::Wav, wav_format(0xFFFE, 8, 6), -1, "sub-format 6 (A-law)", "card untouched"},
    {"WavExtensibleWithoutSubFormat", Kind::Wav, wav_format(0xFFFE, 16), -1,
     "format FFFEh (extensible) without its sub-format", "card untouched"},
    {"WavDataSizeBeyondTheFile", Kind::Wav, wav(1, 8, 64, 0x7FFFFFFF), 65, "", "64 bytes in card memory"},
    {"WavDataSizeAllOnes", Kind::Wav, wav(2, 16, 64, 0xFFFFFFFF), 17, "", "16 bytes in card memory"},
    {"WavDataSizeZero", Kind::Wav, wav(1, 8, 64, 0), 1, "", "card untouched"},
    {"WavBiggerThanTheCard", Kind::Wav, wav(1, 8, 300000), 0x40000, "", "262143 bytes in card memory"},
    // Setup files.
    {"SetupMissing", Kind::Setup, kAbsent, 1, "Mission Impossible...(File not found...)\n\n", "players kept (7)"},
    {"SetupEmpty", Kind::Setup, {}, 1, "Mission Impossible...(setup.mrt is empty...)\n\n", "players kept (7)"},
    {"SetupCount21", Kind::Setup, text("Eabcdefghijklmnopqrstu"), 1,
     "\n21 players!!!\nMission Impossible...(setup.mrt is damaged: 0 to 20 players...)\n\n", "players kept (7)"},
    {"SetupCountMinus1", Kind::Setup, text("/ab"), 1, "0 to 20 players", "players kept (7)"},
    {"SetupCount207", Kind::Setup, {0xFF, 'a'}, 1, "0 to 20 players", "players kept (7)"},
    {"SetupTooFewKeys", Kind::Setup, text("5ab"), 1,
     "\n5 players!!!\nMission Impossible...(setup.mrt is damaged: keys missing...)\n\n", "players kept (7)"},
    {"SetupCountAlone", Kind::Setup, text("3"), 1, "keys missing", "players kept (7)"},
    {"SetupTrailingBytes", Kind::Setup, text("2abxyz"), 0, "\n2 players!!!\n", "2 players: a b"},
    {"SetupOversized", Kind::Setup, text("1q") + repeat('z', 100000), 0, "\n1 players!!!\n", "1 players: q"},
    {"SetupNoPlayers", Kind::Setup, text("0"), 0, "\n0 players!!!\n", "0 players:"},
    {"SetupTwentyPlayers", Kind::Setup, text("Dabcdefghijklmnopqrst"), 0, "\n20 players!!!\n",
     "20 players: a b c d e f g h i j k l m n o p q r s t"},
    // ULTRASND, with the card at 220h.
    {"UltrasndUnset", Kind::Ultrasnd, kAbsent, 0, "", "probes 200h 220h, card found"},
    {"UltrasndEmpty", Kind::Ultrasnd, {}, 0, "", "probes 200h 220h, card found"},
    {"UltrasndOneChar", Kind::Ultrasnd, text("2"), 0, "", "probes 200h 220h, card found"},
    {"UltrasndTwoChars", Kind::Ultrasnd, text("24"), 0, "", "probes 200h 220h, card found"},
    {"UltrasndNotDigits", Kind::Ultrasnd, text("abc"), 0, "", "probes 200h 220h, card found"},
    {"UltrasndHexLetter", Kind::Ultrasnd, text("2A0"), 0, "", "probes 200h 220h, card found"},
    {"UltrasndSpaceFirst", Kind::Ultrasnd, text(" 240"), 0, "", "probes 200h 220h, card found"},
    {"UltrasndDigitsThenJunk", Kind::Ultrasnd, text("220xyz"), 0x220, "", "probes 220h, card found"},
    {"UltrasndFullSetting", Kind::Ultrasnd, text("240,1,1,5,5"), 0x240, "", "probes 240h 200h 220h, card found"},
    {"UltrasndVeryLong", Kind::Ultrasnd, text("260" + kLong), 0x260, "", "probes 260h 200h 220h, card found"},
    {"UltrasndRefusedBase", Kind::Ultrasnd, text("210"), 0x210, "", "probes 200h 220h, card found"},
    {"UltrasndNoBaseThere", Kind::Ultrasnd, text("999"), 0x999, "", "probes 999h 200h 220h, card found"},
    // The race distance.
    {"DistanceZero", Kind::Distance, text("0"), 2, kDistanceText, "console untouched"},
    {"DistanceMinusOne", Kind::Distance, text("-1"), 2, kDistanceText, "console untouched"},
    {"Distance32768", Kind::Distance, text("32768"), 2, kDistanceText, "console untouched"},
    {"DistanceBeyondLong", Kind::Distance, text("99999999999"), 2, kDistanceText, "console untouched"},
    {"DistanceWord", Kind::Distance, text("abc"), 2, kDistanceText, "console untouched"},
    {"DistanceDigitsThenWord", Kind::Distance, text("12abc"), 0, "", "Distance:12"},
    {"DistancePlusSign", Kind::Distance, text("+5"), 0, "", "Distance:5"},
    {"DistanceLeadingBlanks", Kind::Distance, text(" \t5"), 0, "", "Distance:5"},
    {"DistanceKeptTo16Bits", Kind::Distance, text("65541"), 0, "", "Distance:5"},
    {"DistanceLowBitsZero", Kind::Distance, text("65536"), 2, kDistanceText, "console untouched"},
    {"DistanceNegativeWhoseLowBitsWouldRace", Kind::Distance, text("-65531"), 2, kDistanceText, "console untouched"},
    {"DistanceEmpty", Kind::Distance, {}, 2, kDistanceText, "console untouched"},
    {"DistanceLong", Kind::Distance, text(kLong + "5"), 0, "", "Distance:5"},
    {"DistanceLeadingZeros", Kind::Distance, text("007"), 0, "", "Distance:7"},
    {"DistanceOne", Kind::Distance, text("1"), 0, "", "Distance:1"},
    {"Distance32767", Kind::Distance, text("32767"), 2, kDistanceText, "console untouched"},
    {"DistanceLargest", Kind::Distance, text("32766"), 0, "", "Distance:32766"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, Row, ::testing::ValuesIn(kTable),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

}  // namespace
