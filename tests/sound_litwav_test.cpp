/*
 * Checks the WAV header reader `litfmt` and the file search `cherchedansfichier` on files written
 * into a temporary directory. `litfmt` fills a `wavfmt` and returns the offset of the first sample
 * byte, or -1 when it refuses the file. `cherchedansfichier` returns where a tag starts, or 0 when
 * the tag is not found. The cases cover how extra chunks shift that offset, how partial matches
 * and the 4096-byte boundaries are handled, and which truncated files are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/sound/litwav.h"
#include "sound_support.h"

namespace {

using testing_support::Bytes;
using testing_support::chunk;
using testing_support::BoundMachine;
using testing_support::TempDir;
using testing_support::WavLayout;
using testing_support::wav_bytes;

// `filler` bytes of 'x', then `tail`.
Bytes filler_then(std::size_t filler, const std::string& tail) {
  // The 'x' filler holds none of the letters of the tags searched for, so only `tail` can match.
  Bytes b(filler, 'x');
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

// The canonical layout is a 12-byte RIFF header, an 8-byte fmt header with 16 bytes of fields, and
// an 8-byte data header, so the samples start at 44. aver_bps is 11025 x 2 channels x 2 bytes =
// 44100, and ba is 4 bytes per frame.
TEST(SoundLitwav, CanonicalHeaderGivesFieldsAndDataAt44) {
  BoundMachine pc;
  TempDir dir;
  WavLayout layout;
  layout.channels = 2;
  layout.rate_hz = 11025;
  layout.bits = 16;
  layout.data = Bytes(100, 0);
  const auto name = dir.write("a.wav", wav_bytes(layout));
  sound::wavfmt f{};
  EXPECT_EQ(sound::litfmt(&f, name.c_str()), 44);
  EXPECT_EQ(f.format, 1);
  EXPECT_EQ(f.chanel, 2);
  EXPECT_EQ(f.sampling_rate, 11025);
  EXPECT_EQ(f.aver_bps, 11025 * 4);
  EXPECT_EQ(f.ba, 4);
  EXPECT_EQ(f.nbbits, 16);
  EXPECT_EQ(f.taille_en_octets, 100u);
}

TEST(SoundLitwav, ChunksAroundTheFormatAreSkippedByTheSearch) {
  struct Case {
    const char* what;
    WavLayout layout;
    int32_t data_pos;
  };
  WavLayout list_first;
  list_first.chunks_before_fmt = {chunk("LIST", Bytes(26, 'i'))};
  WavLayout fact_between;
  fact_between.chunks_before_data = {chunk("fact", Bytes(4, 0))};
  WavLayout long_fmt;
  long_fmt.fmt_extra = {0, 0};  // an 18-byte format chunk
  WavLayout both;
  both.chunks_before_fmt = {chunk("JUNK", Bytes(7, 0))};  // odd size, padded
  both.chunks_before_data = {chunk("fact", Bytes(4, 0)), chunk("LIST", Bytes(10, 'z'))};
  both.fmt_extra = Bytes(6, 0);
  // Each extra chunk adds its 8-byte header plus its contents rounded up to an even size: LIST
  // gives 8+26=34, fact gives 8+4=12, and the longer fmt adds 2. The last case adds JUNK 8+7+1
  // pad=16, 6 fmt bytes, fact 12 and LIST 8+10=18.
  const Case cases[] = {{"LIST before fmt", list_first, 44 + 34},
                        {"fact before data", fact_between, 44 + 12},
                        {"18-byte fmt", long_fmt, 44 + 2},
                        {"all of them", both, 44 + 16 + 6 + 12 + 18}};
  for (const Case& c : cases) {
    BoundMachine pc;
    TempDir dir;
    WavLayout layout = c.layout;
    // Only the rate is set here; the 8-bit mono checked below comes from WavLayout's defaults.
    layout.rate_hz = 8000;
    layout.data = Bytes(33, 1);
    const auto name = dir.write("a.wav", wav_bytes(layout));
    sound::wavfmt f{};
    EXPECT_EQ(sound::litfmt(&f, name.c_str()), c.data_pos) << c.what;
    EXPECT_EQ(f.sampling_rate, 8000) << c.what;
    EXPECT_EQ(f.nbbits, 8) << c.what;
    EXPECT_EQ(f.chanel, 1) << c.what;
    EXPECT_EQ(f.taille_en_octets, 33u) << c.what;
  }
}

// The first occurrence counts, even inside an earlier chunk's contents.
TEST(SoundLitwav, DataTextInsideAnEarlierChunkIsTaken) {
  BoundMachine pc;
  TempDir dir;
  WavLayout layout;
  Bytes info = {'a', 'b', 'd', 'a', 't', 'a', 9, 0, 0, 0, 'q', 'q'};
  layout.chunks_before_data = {chunk("LIST", info)};
  layout.data = Bytes(5, 0);
  const auto name = dir.write("a.wav", wav_bytes(layout));
  sound::wavfmt f{};
  // "LIST" at 36, its contents at 44, "data" 2 bytes in.
  EXPECT_EQ(sound::litfmt(&f, name.c_str()), 46 + 8);
  // The size is taken from the four bytes after the false tag, 9, not from the real data chunk's
  // 5.
  EXPECT_EQ(f.taille_en_octets, 9u);
}

TEST(SoundLitwav, SearchFindsTheFirstOccurrenceAtItsTruePosition) {
  struct Case {
    const char* what;
    Bytes file;
    // The tag's absolute start offset, or 0 when it is absent.
    int32_t found;
  };
  // 0 doubles as not found, so a tag at byte 0 reads as absent. "stray d" and "stray da" check
  // that a failed partial match does not swallow the 'd' that starts the real tag. In "d d a t a"
  // the tag starts at the third d, offset 5.
  const Case cases[] = {
      {"plain", filler_then(10, "data"), 10},
      {"stray d", filler_then(10, "ddata"), 11},
      {"stray da", filler_then(10, "dadata"), 12},
      {"d d a t a", filler_then(3, "dddatadata"), 5},
      {"ends with the tag", filler_then(1, "data"), 1},
      {"partial tag only", filler_then(10, "dat"), 0},
      {"case matters", filler_then(10, "DATA"), 0},
      {"at the first byte counts as not found", filler_then(0, "data"), 0},
      {"last bytes of block 1", filler_then(4092, "data"), 4092},
      {"straddles by 1", filler_then(4093, "data"), 4093},
      {"straddles by 2", filler_then(4094, "data"), 4094},
      {"straddles by 3", filler_then(4095, "data"), 4095},
      {"first bytes of block 2", filler_then(4096, "data"), 4096},
      {"third block", filler_then(9000, "da" + std::string(3, 'x') + "data"), 9005},
  };
  // The 4092..4096 cases put the tag just before, across and just after a 4096-byte boundary.
  // "third block" puts a partial "da" five bytes before the real tag at 9005.
  for (const Case& c : cases) {
    BoundMachine pc;
    TempDir dir;
    const auto name = dir.write("f.bin", c.file);
    // A start of -1 searches from byte 0.
    EXPECT_EQ(sound::cherchedansfichier("data", name.c_str(), -1), c.found) << c.what;
  }
}

// A start s makes the search begin at s+1 and count from there. The tag at 20 searched from 9
// gives 20-10=10. From 20, the second tag at 24 gives 24-21=3.
TEST(SoundLitwav, SearchFromAStartCountsFromTheByteAfterIt) {
  BoundMachine pc;
  TempDir dir;
  const auto name = dir.write("f.bin", filler_then(20, "fmt fmt "));
  EXPECT_EQ(sound::cherchedansfichier("fmt ", name.c_str(), -1), 20);
  EXPECT_EQ(sound::cherchedansfichier("fmt ", name.c_str(), 9), 10);   // from byte 10
  EXPECT_EQ(sound::cherchedansfichier("fmt ", name.c_str(), 20), 3);   // the second one, from byte 21
  EXPECT_EQ(sound::cherchedansfichier("fmt ", name.c_str(), 100), 0);  // past the end
}

TEST(SoundLitwav, NothingToFind) {
  BoundMachine pc;
  TempDir dir;
  const auto name = dir.write("f.bin", filler_then(50, "abc"));
  EXPECT_EQ(sound::cherchedansfichier("data", dir.file("missing.bin").c_str(), -1), 0);
  // An empty tag, a missing file and an empty file all give 0.
  EXPECT_EQ(sound::cherchedansfichier("", name.c_str(), -1), 0);
  const auto empty = dir.write("empty.bin", {});
  EXPECT_EQ(sound::cherchedansfichier("data", empty.c_str(), -1), 0);
}

TEST(SoundLitwav, FormatFailures) {
  BoundMachine pc;
  TempDir dir;
  WavLayout layout;
  layout.data = Bytes(10, 0);
  const Bytes good = wav_bytes(layout);
  Bytes no_fmt = good;
  // Byte 12 is the 'f' of "fmt " in the canonical layout; the search is case-sensitive, so 'F'
  // hides the tag.
  no_fmt[12] = 'F';
  Bytes no_data = good;
  // Byte 36 is the 'd' of the data tag.
  no_data[36] = 'D';
  struct Case {
    const char* what;
    Bytes file;
  };
  // The data chunk ahead of the format chunk, so that a cut inside the
  // format fields leaves both tags in the file.
  Bytes data_first = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  const Bytes data_chunk = chunk("data", Bytes(10, 0));
  data_first.insert(data_first.end(), data_chunk.begin(), data_chunk.end());
  // fmt_at is 30: 12 RIFF bytes plus the 18-byte data chunk.
  const std::size_t fmt_at = data_first.size();
  // Copies the fmt tag, its size and its 16 fields (bytes 12..35 of the canonical file).
  data_first.insert(data_first.end(), good.begin() + 12, good.begin() + 36);
  data_first.insert(data_first.end(), 4, 0);  // room for the 20-byte read
  // Keeps the fmt tag and size plus n of the 20 bytes after them; n = 20 keeps the whole read.
  const auto cut_after_fmt = [&](std::size_t n) { return Bytes(data_first.begin(), data_first.begin() + fmt_at + 8 + n); };
  const Case cases[] = {
      {"no fmt tag", no_fmt},
      {"no data tag", no_data},
      {"ends inside the format fields", cut_after_fmt(19)},
      {"ends inside the format fields, early", cut_after_fmt(3)},
      {"ends right after the format chunk's size", cut_after_fmt(0)},
      {"ends inside the data size", Bytes(good.begin(), good.begin() + 36 + 4 + 3)},
      {"ends right after the data tag", Bytes(good.begin(), good.begin() + 40)},
  };
  for (const Case& c : cases) {
    const auto name = dir.write("bad.wav", c.file);
    sound::wavfmt f{};
    EXPECT_EQ(sound::litfmt(&f, name.c_str()), -1) << c.what;
  }
  sound::wavfmt f{};
  EXPECT_EQ(sound::litfmt(&f, dir.file("missing.wav").c_str()), -1);
  // The same data-first layout with its format fields whole is read.
  const auto whole = dir.write("whole.wav", cut_after_fmt(20));
  // The data chunk's contents start at 12 + 8 = 20, ahead of the format chunk.
  EXPECT_EQ(sound::litfmt(&f, whole.c_str()), 12 + 8);
  // 22050 is the rate that the default layout wrote into good's fields.
  EXPECT_EQ(f.sampling_rate, 22050);
  // A file that ends right after the data size is a valid, empty sound.
  const auto header_only = dir.write("h.wav", Bytes(good.begin(), good.begin() + 44));
  EXPECT_EQ(sound::litfmt(&f, header_only.c_str()), 44);
  // The size field's 10 is reported even though no sample bytes follow it.
  EXPECT_EQ(f.taille_en_octets, 10u);
}

}  // namespace
