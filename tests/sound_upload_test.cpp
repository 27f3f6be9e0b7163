#include <gtest/gtest.h>

#include <string>

#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"
#include "sound_support.h"

namespace {

using testing_support::Bytes;
using testing_support::chunk;
using sound_test::FakeGf1;
using testing_support::ramp;
using testing_support::BoundMachine;
using testing_support::TempDir;
using testing_support::WavLayout;
using testing_support::wav_bytes;

constexpr uint16_t kBase = 0x240;

// A machine with a 1 MB stand-in card found at 240h, and a directory.
struct Rig {
  // The card claims its ports on the bound machine's bus, and the driver's globals are pointed at
  // it.
  explicit Rig(uint32_t memory_bytes = 0x100000) : card(pc.machine.bus, kBase, memory_bytes) {
    sound::GusBase = kBase;
    // A full 1 MB card gets 0xFFFFF, smaller ones their byte count. The upload keeps every DRAM
    // address below this value, so on a 1 MB card byte 0xFFFFF is never written.
    sound::GusMem = memory_bytes >= 0x100000 ? 0xFFFFF : memory_bytes;
  }
  std::string wav(const WavLayout& layout, const std::string& name = "s.wav") { return dir.write(name, wav_bytes(layout)); }
  Bytes card_bytes(uint32_t from, std::size_t n) const {
    return Bytes(card.dram.begin() + from, card.dram.begin() + from + static_cast<std::ptrdiff_t>(n));
  }
  // Declared before card, so the bus exists when the card claims its ports and outlives those
  // claims.
  BoundMachine pc;
  FakeGf1 card;
  TempDir dir;
};

WavLayout wav(int16_t bits, int16_t channels, int32_t rate_hz, Bytes data) {
  WavLayout layout;
  layout.bits = bits;
  layout.channels = channels;
  layout.rate_hz = rate_hz;
  layout.data = std::move(data);
  return layout;
}

// 8-bit WAV data is unsigned, so each byte reaches the card with its top bit flipped: 0x80 becomes
// 0x00, 0xFF becomes 0x7F and 0x81 becomes 0x01. Five bytes from 100 end at 105, and the
// neighbours at 99 and 105 stay 0. freq becomes 22050 x 11 / 441 = 550 in place of the -5.
TEST(SoundUpload, EightBitMonoIsTurnedSigned) {
  Rig rig;
  const auto name = rig.wav(wav(8, 1, 22050, {0x80, 0x00, 0xFF, 0x7F, 0x81}));
  int32_t freq = -5;
  EXPECT_EQ(sound::loadpetitwav(100, name.c_str(), &freq), 105);
  EXPECT_EQ(rig.card_bytes(99, 7), (Bytes{0, 0x00, 0x80, 0x7F, 0xFF, 0x01, 0}));
  EXPECT_EQ(freq, 550);
}

// Which bytes of the sound data reach the card, by width and channels.
TEST(SoundUpload, FirstChannelAndHighBytesOnly) {
  struct Case {
    const char* what;
    int16_t bits, channels;
    std::size_t frames;
  };
  const Case cases[] = {{"8-bit mono", 8, 1, 700},   {"8-bit stereo", 8, 2, 700},  {"16-bit mono", 16, 1, 700},
                        {"16-bit stereo", 16, 2, 700}, {"8-bit 3 channels", 8, 3, 700}, {"16-bit 3 channels", 16, 3, 700},
                        {"8-bit 6 channels", 8, 6, 200}};
  for (const Case& c : cases) {
    Rig rig;
    // For example, 16-bit stereo gives 4 bytes per frame and 8-bit with 6 channels gives 6.
    const std::size_t frame_bytes = static_cast<std::size_t>(c.bits / 8 * c.channels);
    // Every byte of the first channel's sample (its high byte for 16 bits)
    // is the frame number; every other byte is 0xEE.
    Bytes data(c.frames * frame_bytes, 0xEE);
    // frame_bytes / channels - 1 is the last byte of the first channel's sample. That is offset 0
    // for 8 bits, and the high byte at offset 1 for little-endian 16 bits.
    for (std::size_t f = 0; f < c.frames; ++f) data[f * frame_bytes + frame_bytes / c.channels - 1] = static_cast<uint8_t>(f);
    const auto name = rig.wav(wav(c.bits, c.channels, 11025, data));
    int32_t freq = 0;
    // One byte per frame, so the end address is 1 + frames.
    EXPECT_EQ(sound::loadpetitwav(1, name.c_str(), &freq), static_cast<int32_t>(1 + c.frames)) << c.what;
    Bytes expected(c.frames);
    for (std::size_t f = 0; f < c.frames; ++f) {
      // 8-bit bytes arrive with the top bit flipped (f + 128); 16-bit high bytes are already
      // signed and pass unchanged.
      expected[f] = c.bits == 8 ? static_cast<uint8_t>(f + 128) : static_cast<uint8_t>(f);
    }
    EXPECT_EQ(rig.card_bytes(1, c.frames), expected) << c.what;
    EXPECT_EQ(rig.card.dram[1 + c.frames], 0) << c.what;
    // 11025 x 11 / 441 = 275, whatever the channel count.
    EXPECT_EQ(freq, 275) << c.what;
  }
}

TEST(SoundUpload, LowMemoryModeKeepsEverySecondFrameAtHalfTheRate) {
  Rig rig;
  sound::DO_LOWMEM_IN_LOAD_PETIT_WAV = 1;
  // Keeping frames 0, 2, ..., 1000 of 1001 leaves 501 bytes.
  const auto name = rig.wav(wav(8, 1, 11025, ramp(1001)));
  int32_t freq = 0;
  EXPECT_EQ(sound::loadpetitwav(10, name.c_str(), &freq), 10 + 501);
  EXPECT_EQ(freq, 137);  // 5512 x 11 / 441
  // Frame 2i is expected as 2i + 128, the flipped form of the ramp's 8-bit value.
  for (int i = 0; i < 501; ++i) ASSERT_EQ(rig.card.dram[10 + i], static_cast<uint8_t>(2 * i + 128)) << i;
}

TEST(SoundUpload, SizeFieldAgainstTheFile) {
  struct Case {
    const char* what;
    std::optional<uint32_t> size_field;
    Bytes trailer;
    int32_t written;
  };
  // The upload stops at whichever comes first, the size field or the end of the file. 5000 and
  // 0xFFFFFFFF both give the 600 bytes present, 250 gives 250 and 0 gives none. The trailing LIST
  // chunk is not uploaded when the size field is exact.
  const Case cases[] = {
      {"size larger than the file", 5000u, {}, 600},
      {"streaming size", 0xFFFFFFFFu, {}, 600},
      {"size smaller than the data", 250u, {}, 250},
      {"chunk after the data", std::nullopt, chunk("LIST", Bytes(30, 0x11)), 600},
      {"size 0", 0u, {}, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    WavLayout layout = wav(8, 1, 22050, Bytes(600, 0x90));
    layout.data_size_field = c.size_field;
    layout.trailer = c.trailer;
    const auto name = rig.wav(layout);
    int32_t freq = 0;
    EXPECT_EQ(sound::loadpetitwav(7, name.c_str(), &freq), 7 + c.written) << c.what;
    // dram_writes counts every write to the DRAM data port, including those past the fitted
    // memory.
    EXPECT_EQ(rig.card.dram_writes, c.written) << c.what;
    EXPECT_EQ(freq, 550) << c.what;  // stored even when nothing was written
  }
}

TEST(SoundUpload, CardMemoryEndIsNeverWritten) {
  struct Case {
    const char* what;
    uint32_t card_bytes;
    int32_t addr;
    std::optional<uint32_t> size_field;
    int32_t result;
  };
  // GusMem is 0x40000 for the smaller card. From 0x40000 - 100 only 100 of the 600 bytes fit, and
  // a size of 0xFFFFFFFF three bytes from the end writes 3. Starting at or past the limit, or
  // below 0, writes nothing and returns the address unchanged.
  const Case cases[] = {
      {"fits exactly", 0x40000, 0x40000 - 600, std::nullopt, 0x40000},
      {"cut short", 0x40000, 0x40000 - 100, std::nullopt, 0x40000},
      {"huge size near the end", 0x40000, 0x40000 - 3, 0xFFFFFFFFu, 0x40000},
      {"1 MB card, last byte", 0x100000, 0xFFFFF - 10, std::nullopt, 0xFFFFF},
      {"starting at the limit", 0x40000, 0x40000, std::nullopt, 0x40000},
      {"starting past the limit", 0x40000, 0x50000, std::nullopt, 0x50000},
      {"negative address", 0x40000, -20, std::nullopt, -20},
  };
  for (const Case& c : cases) {
    Rig rig(c.card_bytes);
    WavLayout layout = wav(8, 1, 22050, Bytes(600, 0x90));
    layout.data_size_field = c.size_field;
    const auto name = rig.wav(layout);
    // The trace spans the whole call, so a zero-byte case also shows that reading the header put
    // nothing on the bus.
    rig.pc.machine.bus.start_trace();
    EXPECT_EQ(sound::loadpetitwav(c.addr, name.c_str(), nullptr), c.result) << c.what;
    // Every DRAM address set by the upload lies below GusMem.
    const auto trace = rig.pc.machine.bus.stop_trace();
    // The test reads each uploaded byte as five port accesses, taking the second and fourth as the
    // low and high halves of the DRAM address.
    for (std::size_t i = 0; i + 3 < trace.size(); i += 5) {
      const uint32_t addr = (static_cast<uint32_t>(trace[i + 3].value) << 16) | trace[i + 1].value;
      ASSERT_LT(addr, sound::GusMem) << c.what;
    }
    // For "cut short" this is 0x40000 - (0x40000 - 100) = 100; the negative and past-limit cases
    // give 0.
    const int written = c.addr >= 0 && c.result > c.addr ? c.result - c.addr : 0;
    EXPECT_EQ(rig.card.dram_writes, written) << c.what;
    EXPECT_EQ(static_cast<int>(trace.size()), written * 5) << c.what;
  }
}

// Only 8 or 16 bits with at least one channel are accepted. The others make both calls return -1
// with no port access and leave freq at 1234.
TEST(SoundUpload, UnplayableFilesAreRefusedBeforeAnyCardAccess) {
  struct Case {
    const char* what;
    int16_t bits, channels;
  };
  const Case cases[] = {{"0 bits", 0, 1},   {"4 bits", 4, 1},    {"12 bits", 12, 1},   {"24 bits", 24, 1},
                        {"32 bits", 32, 1}, {"-8 bits", -8, 1}, {"0 channels", 8, 0}, {"-1 channels", 16, -1}};
  for (const Case& c : cases) {
    Rig rig;
    const auto name = rig.wav(wav(c.bits, c.channels, 22050, Bytes(64, 1)));
    int32_t freq = 1234;
    rig.pc.machine.bus.start_trace();
    EXPECT_EQ(sound::loadpetitwav(1, name.c_str(), &freq), -1) << c.what;
    EXPECT_EQ(sound::playpetitwav(name.c_str(), 0), -1) << c.what;
    EXPECT_TRUE(rig.pc.machine.bus.stop_trace().empty()) << c.what;
    EXPECT_EQ(freq, 1234) << c.what;
  }
}

TEST(SoundUpload, UnreadableFilesAreRefusedBeforeAnyCardAccess) {
  Rig rig;
  WavLayout layout = wav(8, 1, 22050, Bytes(64, 1));
  Bytes cut = wav_bytes(layout);
  // 42 bytes end two bytes into the 4-byte data size that starts at 40.
  cut.resize(42);  // inside the data size
  const auto truncated = rig.dir.write("cut.wav", cut);
  const auto missing = rig.dir.file("missing.wav");
  for (const auto& name : {truncated, missing}) {
    rig.pc.machine.bus.start_trace();
    EXPECT_EQ(sound::loadpetitwav(1, name.c_str(), nullptr), -1);
    EXPECT_EQ(sound::playpetitwav(name.c_str(), 1), -1);
    // playpetitfichierwav reports failure as 0 rather than -1.
    EXPECT_EQ(sound::playpetitfichierwav(name.c_str(), 1), 0);
    EXPECT_TRUE(rig.pc.machine.bus.stop_trace().empty());
  }
}

// Low-memory mode halves the rate in integers first: 11025 becomes 5512, giving 137; 8000 gives
// 199 (88000 / 441 = 199.5) and, halved to 4000, 99. The 400000000 Hz case expects the product
// computed without 32-bit overflow, since 400000000 x 11 exceeds int32.
TEST(SoundUpload, FrequencyValueFromTheRate) {
  struct Case {
    int32_t rate_hz, lowmem_off, lowmem_on;
  };
  const Case cases[] = {{22050, 550, 275}, {11025, 275, 137}, {44100, 1100, 550}, {8000, 199, 99}, {1, 0, 0},
                        {400000000, static_cast<int32_t>(400000000LL * 11 / 441), static_cast<int32_t>(200000000LL * 11 / 441)}};
  for (const Case& c : cases) {
    for (int16_t lowmem : {0, 1}) {
      Rig rig;
      sound::DO_LOWMEM_IN_LOAD_PETIT_WAV = lowmem;
      const auto name = rig.wav(wav(8, 1, c.rate_hz, Bytes(4, 0)));
      int32_t freq = -1;
      ASSERT_NE(sound::loadpetitwav(1, name.c_str(), &freq), -1);
      EXPECT_EQ(freq, lowmem ? c.lowmem_on : c.lowmem_off) << c.rate_hz << " lowmem " << lowmem;
    }
  }
}

// The low-memory flag makes no difference here. All 200 frames of the 16-bit data reach bytes
// 1..200 as their high bytes 0x40, byte 0 stays 0, and the result is 201.
TEST(SoundPlay, DirectPlayUploadsAtOneAndStartsVoiceOne) {
  Rig rig;
  sound::DO_LOWMEM_IN_LOAD_PETIT_WAV = 1;  // ignored by the direct play
  const auto name = rig.wav(wav(16, 1, 44100, Bytes(400, 0x40)));
  EXPECT_EQ(sound::playpetitwav(name.c_str(), 0), 201);
  EXPECT_EQ(rig.card.dram[0], 0);
  EXPECT_EQ(rig.card.dram[1], 0x40);
  EXPECT_EQ(rig.card.dram[200], 0x40);
  EXPECT_EQ(rig.card.dram[201], 0);
  // Voice 1 gets frequency 44100 x 11 / 441 = 1100, volume 0xFFFF and balance 7. Its start
  // location is 1, written as 0x0000 and 1 << 9 = 0x0200. Its end is 201, split at bit 7, and
  // control 0 starts it.
  const auto& v = rig.card.voice[1];
  EXPECT_EQ(v[0x01], 1100);
  EXPECT_EQ(v[0x09], 0xFFFF);
  EXPECT_EQ(v[0x0C], 7);
  EXPECT_EQ(v[0x0A], 0x0000);
  EXPECT_EQ(v[0x0B], 0x0200);
  EXPECT_EQ(v[0x04], 201 >> 7);
  EXPECT_EQ(v[0x05], (201 & 0x7F) << 9);
  EXPECT_EQ(v[0x00], 0);
  EXPECT_EQ(rig.card.position_reads, 0);  // no wait asked
}

// With the wait set, playpetitwav returns when the position reaches or passes 101, reads the same
// value twice in a row, or finds a key queued. The platform clock advances 5000 us between reads.
TEST(SoundPlay, WaitPollsThePositionAtTimedIntervals) {
  struct Case {
    const char* what;
    std::deque<uint32_t> positions;
    bool key;
    int reads;
  };
  // The sample ends at 101.
  const Case cases[] = {
      {"reaches the end", {10, 40, 80, 101, 5}, false, 4},
      {"runs past the end", {10, 200}, false, 2},
      {"stops moving", {10, 40, 40, 90}, false, 3},
      {"a key is waiting", {10, 40, 80}, true, 1},
  };
  for (const Case& c : cases) {
    Rig rig;
    const auto name = rig.wav(wav(8, 1, 22050, Bytes(100, 0)));
    // In "reaches the end" the trailing 5 is never consumed, and the key case stops after the
    // first read.
    rig.card.position_script = c.positions;
    if (c.key) rig.pc.machine.keyboard.push(pc::KeyCode::character('k'));
    const int64_t start_us = rig.pc.clock.now_us();
    EXPECT_EQ(sound::playpetitwav(name.c_str(), 1), 101) << c.what;
    EXPECT_EQ(rig.card.position_reads, c.reads) << c.what;
    // One pause of the platform's clock between two polls.
    EXPECT_EQ(rig.pc.clock.now_us() - start_us, (c.reads - 1) * 5000) << c.what;
    EXPECT_EQ(rig.pc.machine.keyboard.queued(), c.key ? 1u : 0u) << c.what;  // left unread
  }
}

// A GusBase or GusMem of 0 makes playpetitfichierwav return 0 with no port access; with both set
// it plays and returns 1.
TEST(SoundPlay, GuardedPlayNeedsACard) {
  struct Case {
    uint16_t base;
    uint32_t mem;
    int16_t result;
  };
  const Case cases[] = {{0, 0xFFFFF, 0}, {kBase, 0, 0}, {0, 0, 0}, {kBase, 0xFFFFF, 1}};
  for (const Case& c : cases) {
    Rig rig;
    const auto name = rig.wav(wav(8, 1, 22050, Bytes(10, 0)));
    sound::GusBase = c.base;
    sound::GusMem = c.mem;
    rig.pc.machine.bus.start_trace();
    EXPECT_EQ(sound::playpetitfichierwav(name.c_str(), 0), c.result);
    EXPECT_EQ(rig.pc.machine.bus.stop_trace().empty(), c.result == 0);
  }
}

}  // namespace
