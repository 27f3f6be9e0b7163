// martelo-fuzz-seeds OUT_DIR DATA_DIR: writes a seed corpus for every fuzz
// target into OUT_DIR/<target>/: the game's generated data files of that kind
// (from DATA_DIR) and small cases made here, good and bad, so the fuzzers
// start from every branch of the readers.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/wav_file.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing_support::Bytes;
using testing_support::put16;

namespace {

fs::path g_out;

// Writes one seed as OUT_DIR/target/name and makes the target's directory on first use; a second
// seed of the same name replaces the first.
void seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  const fs::path dir = g_out / target;
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void seed_text(const std::string& target, const std::string& name, const std::string& text) {
  seed(target, name, Bytes(text.begin(), text.end()));
}

// The extension is compared in lower case, so F.PCX and f.pcx both count; the data- prefix keeps
// the copies apart from the made seeds' names.
void copy_data(const fs::path& data_dir, const std::string& target, const std::string& extension) {
  std::error_code ec;
  // The error_code overload makes a DATA_DIR that cannot be opened give no entries instead of
  // throwing, so the made seeds are still written.
  for (const auto& entry : fs::directory_iterator(data_dir, ec)) {
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != extension) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    seed(target, "data-" + entry.path().filename().string(),
         Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
}

// Width and height as two 16-bit fields, then `pixels` bytes; the pixel count is independent of
// the header, so a seed can disagree with it.
Bytes nik(int16_t width, int16_t height, std::size_t pixels) {
  Bytes b;
  put16(b, static_cast<uint16_t>(width));
  put16(b, static_cast<uint16_t>(height));
  for (std::size_t i = 0; i < pixels; ++i) b.push_back(static_cast<uint8_t>(i * 7));
  return b;
}

// Only 2x3 has as many pixels as its header claims; the others give a zero or negative size, claim
// 65536 pixels with 16 present, hold 50 of 100, or stop after 3 header bytes.
void nik_seeds() {
  seed("fuzz_nik", "2x3", nik(2, 3, 6));
  seed("fuzz_nik", "zero", nik(0, 5, 0));
  seed("fuzz_nik", "negative", nik(-4, 2, 8));
  seed("fuzz_nik", "too-many-pixels", nik(256, 256, 16));
  seed("fuzz_nik", "short", nik(10, 10, 50));
  seed("fuzz_nik", "header-cut", Bytes{0x40, 0x01, 0xC8});
}

// Every entry stays within 0..63; the 700-byte copy is below the 768 bytes that fuzz_pal expects
// to be refused.
void pal_seeds() {
  Bytes pal(768);
  for (std::size_t i = 0; i < pal.size(); ++i) pal[i] = static_cast<uint8_t>(i % 64);
  seed("fuzz_pal", "ramp", pal);
  seed("fuzz_pal", "short", Bytes(pal.begin(), pal.begin() + 700));
}

// Each of the 200 rows is runs of 63, 63, 63, 63, 63 and 5 pixels (320) of the row number, so a
// whole picture is exactly 64000 pixels; a marker byte (0x0C or not) and 768 palette bytes follow.
Bytes pcx(bool marker, std::size_t keep_pixel_bytes) {
  Bytes b(128, 0);
  b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8;
  Bytes pixels;
  for (int row = 0; row < 200; ++row) {
    for (int left = 320; left > 0; left -= 63) {
      const int run = left < 63 ? left : 63;
      pixels.push_back(static_cast<uint8_t>(0xC0 | run));
      pixels.push_back(static_cast<uint8_t>(row));
    }
  }
  // The decoder stops at 64000 pixels and reads this byte where a marker could stand; it is not
  // 0x0C, so the palette is found only by the test 769 bytes before the end, which lands on the
  // marker byte.
  pixels.push_back(0x17);  // one plain pixel byte past the picture
  // For ends-early, 500 bytes keep 250 whole runs (about 41 rows); the marker and palette are then
  // decoded as pixels, and the rest comes from past the file's end as zeros.
  if (keep_pixel_bytes < pixels.size()) pixels.resize(keep_pixel_bytes);
  b.insert(b.end(), pixels.begin(), pixels.end());
  b.push_back(marker ? 0x0C : 0x0D);
  for (int i = 0; i < 768; ++i) b.push_back(static_cast<uint8_t>(i));
  return b;
}

// header-only has no pixel data and is too short for check_pcx; one-run is a 63-pixel run of 0x21,
// all later pixels coming from past the end.
void pcx_seeds() {
  seed("fuzz_pcx", "whole", pcx(true, SIZE_MAX));
  seed("fuzz_pcx", "no-marker", pcx(false, SIZE_MAX));
  seed("fuzz_pcx", "ends-early", pcx(true, 500));
  seed("fuzz_pcx", "header-only", Bytes(128, 0xC5));
  Bytes last_run(128, 0);
  last_run.push_back(0xFF);
  last_run.push_back(0x21);
  seed("fuzz_pcx", "one-run", last_run);
}

struct Wav {
  int16_t channels = 1;
  int32_t rate_hz = 11025;
  int16_t bits = 8;
  std::size_t data_bytes = 64;
  bool fmt = true;
  bool data = true;
  int64_t size_field = -1;  // -1: the true size
  bool list_chunk = false;  // a LIST chunk first, that holds the word "data"
};

Bytes wav(const Wav& w) {
  testing_support::WavLayout layout;
  layout.channels = w.channels;
  layout.rate_hz = w.rate_hz;
  layout.bits = w.bits;
  for (std::size_t i = 0; i < w.data_bytes; ++i) layout.data.push_back(static_cast<uint8_t>(i * 13));
  if (w.size_field >= 0) layout.data_size_field = static_cast<uint32_t>(w.size_field);
  // This chunk comes before fmt, so a plain search for the data tag, as fuzz_wav's reference does,
  // finds the word in here first.
  if (w.list_chunk) layout.chunks_before_fmt.push_back(testing_support::chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'd', 'a', 't', 'a'}));
  layout.with_fmt = w.fmt;
  layout.with_data = w.data;
  return testing_support::wav_bytes(layout);
}

// fuzz_wav plays only 8- or 16-bit data with at least one channel, so the odd depths and zero
// channels take the refusal path; 0x7FFF channels make each upload step 0x7FFF bytes.
void wav_seeds() {
  seed("fuzz_wav", "8-mono", wav({}));
  seed("fuzz_wav", "16-stereo", wav({.channels = 2, .rate_hz = 22050, .bits = 16, .data_bytes = 128}));
  for (int16_t bits : {4, 12, 24, 32}) seed("fuzz_wav", "bits-" + std::to_string(bits), wav({.bits = bits}));
  seed("fuzz_wav", "no-channels", wav({.channels = 0}));
  seed("fuzz_wav", "many-channels", wav({.channels = 0x7FFF}));
  seed("fuzz_wav", "no-fmt", wav({.fmt = false}));
  seed("fuzz_wav", "no-data", wav({.data = false}));
  // The upload stops at the bytes present when the size field claims more; a zero size leaves
  // nothing to upload.
  seed("fuzz_wav", "size-beyond-file", wav({.size_field = 0x7FFFFFFF}));
  seed("fuzz_wav", "size-zero", wav({.size_field = 0}));
  seed("fuzz_wav", "data-in-list", wav({.list_chunk = true}));
  Bytes cut = wav({});
  cut.resize(30);
  seed("fuzz_wav", "cut-in-fmt", cut);
}

// The count byte is '0' + n: 'D' is '0' + 20, the largest count, and 'E' is '0' + 21, one too
// many.
void setup_seeds() {
  seed_text("fuzz_setup_file", "four", "4askl");
  seed_text("fuzz_setup_file", "none", "0");
  seed_text("fuzz_setup_file", "twenty", "Dabcdefghijklmnopqrst");
  seed_text("fuzz_setup_file", "shared-key", "3kkz");
  seed_text("fuzz_setup_file", "keys-missing", "5ab");
  seed_text("fuzz_setup_file", "trailing", "1xyz");
  seed_text("fuzz_setup_file", "too-many", "Eabcdefghijklmnopqrstu");
  seed("fuzz_setup_file", "high-keys", Bytes{'2', 0x86, 0x82});

  seed_text("fuzz_setup_dialogue", "two-saved", "2\rao");
  // The literal is split after \x1b because \x1bab would read as one longer hex escape; the s
  // suffix keeps the zero byte that a plain C string would end at.
  seed_text("fuzz_setup_dialogue", "refused-keys", "3\ra\x1b" "ab\x00\x48Hcn"s);
  seed_text("fuzz_setup_dialogue", "count-retries", "21\r-1\rx\r\b1\rqo");
  seed_text("fuzz_setup_dialogue", "none", "0\rN");
  seed_text("fuzz_setup_dialogue", "twenty", "20\rabcdefghijklmnopqrsty");
}

void text_seeds() {
  // n runs on across both loops, so the ultrasnd seeds are value-1 to value-9 and the distance
  // seeds argument-10 to argument-22.
  int n = 0;
  for (const char* v : {"240,1,1,5,5", "220", "2", "24", "abc", "2x0", "999", "210",
                        "2400000000000000000000000000000000000000000000000000000000000000"}) {
    seed_text("fuzz_ultrasnd", "value-" + std::to_string(++n), v);
  }
  for (const char* v : {"30", "1", "32767", "0", "-1", "32768", "99999999999", "abc", "12abc", "007", " 5", "+5",
                        "1.5"}) {
    seed_text("fuzz_distance", "argument-" + std::to_string(++n), v);
  }
  seed_text("fuzz_key_script", "race",
            "0 n\n1 2\n2 <Enter>\n3 a\n3 l\n4 n\n1000 <Space>\n"
            "2000 a\n2100 a\n3500 a\n3600 l\n4000 l\n5200 l\n");
  seed_text("fuzz_key_script", "saved-setup-esc",
            "0 o # no setup yet\n1 1\n1 <Enter>\n2 <F12>\n3 o\n900 <Up>\n901 <F12>\n902 <Esc>\n");
  seed_text("fuzz_key_script", "names",
            "0 <esc>\n0 <ENTER>\n0 <Tab>\n0 <Backspace>\n0 <Home>\n0 <End>\n0 <PgUp>\n0 <PgDn>\n0 <Ins>\n"
            "0 <Del>\n0 <F1>\n0 <F10>\n0 <F11>\n0 é\n0 #\n5 ü\n");
  seed_text("fuzz_key_script", "bad-time", "9223372036854775807 a\n");
  seed_text("fuzz_key_script", "bad-lines", "0 a b\n");
  // 0xFF stands for a flush in fuzz_terminal_keys; the literal is split after each \x1b followed
  // by a hex digit so that letter stays a key of its own.
  seed_text("fuzz_terminal_keys", "arrows", "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOP\x1b[15~\x1b[24~\x1b[1;5A");
  seed_text("fuzz_terminal_keys", "text", "az\r\n\x7f\xc3\xa9\xe2\x82\xac\x1b" "a\x1b\xff");
  seed_text("fuzz_terminal_keys", "kitty-events",
            "\x1b[97;;97u\x1b[97;1:2;97u\x1b[97;1:3u\x1b[1;5A\x1b[23;2~\x1b[113;3u\x1b[0;;97:98u\x1b[?0u\x1b[?62c");
  seed_text("fuzz_terminal_keys", "long-sequence", "\x1b[1111111111111111111111~\x1b[99999999999999~");
  // Words end at zero bytes, as fuzz_options splits them; "\0" "3" is split because \03 would be
  // one octal escape.
  seed_text("fuzz_options", "keys", "--keys\0f\0" "3"s);
  seed_text("fuzz_options", "gus", "--gus=240,1024\0--no-gus\0--\0--help"s);
  seed_text("fuzz_options", "bad-gus", "--gus\0" "210,100\0--data"s);
}

}  // namespace

// Exactly two arguments, else a usage line and status 2; the data files are copied before the made
// seeds are written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: martelo-fuzz-seeds OUT_DIR DATA_DIR\n");
    return 2;
  }
  g_out = argv[1];
  const fs::path data_dir = argv[2];
  copy_data(data_dir, "fuzz_nik", ".nik");
  copy_data(data_dir, "fuzz_pal", ".pal");
  copy_data(data_dir, "fuzz_pcx", ".pcx");
  copy_data(data_dir, "fuzz_wav", ".wav");
  nik_seeds();
  pal_seeds();
  pcx_seeds();
  wav_seeds();
  setup_seeds();
  text_seeds();
  return 0;
}
