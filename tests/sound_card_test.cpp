// The driver against the emulated card itself: detection, sizing, the
// upload into its memory and the voices it plays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pc/gf1.h"
#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"
#include "sound_support.h"

namespace {

using testing_support::Bytes;
using testing_support::ramp;
using testing_support::BoundMachine;
using testing_support::TempDir;
using testing_support::WavLayout;
using testing_support::wav_bytes;

// Renders the card's audio as the virtual clock moves on, as the headless
// sound output does, so that voices advance with emulated time.
class CardClock {
 public:
  // Rendering counts from construction time, so only time that passes after this point is turned
  // into audio.
  CardClock(pc::VirtualClock& clock, pc::Gf1& card) : clock_(clock), card_(card) {
    start_us_ = clock.now_us();
    id_ = clock.on_advance([this](int64_t now_us) { render_to(now_us); });
  }
  // The listener captures this object, so it must be removed before the clock can call it again;
  // each CardClock is declared after the rig, so it is destroyed first.
  ~CardClock() { clock_.remove_listener(id_); }

 private:
  void render_to(int64_t now_us) {
    // Frames due since the start: elapsed microseconds times the card rate over one million;
    // 10,000 µs is one hundredth of the rate.
    const int64_t due = (now_us - start_us_) * card_.rate_hz() / 1'000'000;
    std::vector<int16_t> out;
    if (due > rendered_) {
      // Two int16 values per frame; the samples are thrown away, since only the advance of the
      // card's voices matters here. Nothing is rendered when no new frame is due.
      out.resize(static_cast<std::size_t>(2 * (due - rendered_)));
      card_.render(out.data(), static_cast<std::size_t>(due - rendered_));
      rendered_ = due;
    }
  }
  pc::VirtualClock& clock_;
  pc::Gf1& card_;
  int64_t start_us_ = 0;
  int64_t rendered_ = 0;
  int id_ = 0;
};

TEST(SoundCard, FoundAndSizedAtEveryBaseAndMemorySize) {
  const uint16_t bases[] = {0x200, 0x220, 0x230, 0x240, 0x250, 0x260, 0x270, 0x280};
  struct Size {
    uint32_t kb;
    uint32_t gus_mem;
  };
  // A 1024 KB card is reported as FFFFFh, not 100000h.
  const Size sizes[] = {{256, 0x40000}, {512, 0x80000}, {768, 0xC0000}, {1024, 0xFFFFF}};
  for (uint16_t base : bases) {
    for (const Size& size : sizes) {
      BoundMachine pc;
      pc::Gf1 card(pc.machine.bus, pc::Gf1Config{base, size.kb});
      ASSERT_EQ(sound::initgus(), 1) << std::hex << base << " " << std::dec << size.kb;
      EXPECT_EQ(sound::GusBase, base);
      EXPECT_EQ(sound::GusMem, size.gus_mem) << size.kb;
      EXPECT_EQ(card.peek_dram(0x000), 0xAA);
      EXPECT_EQ(card.peek_dram(0x100), 0x55);
      for (uint32_t bank : {0x40000u, 0x80000u, 0xC0000u}) {
        // Sizing writes AAh at each bank start; it sticks only where memory exists (bank below kb
        // * 1024), and elsewhere reads back as 0.
        EXPECT_EQ(card.peek_dram(bank), bank < size.kb * 1024 ? 0xAA : 0x00) << size.kb << " " << bank;
      }
    }
  }
}

TEST(SoundCard, EnvironmentAndScanAgainstTheCard) {
  struct Case {
    const char* what;
    std::optional<std::string> ultrasnd;
    uint16_t card_at;
    uint16_t found;
  };
  // A named base is taken when a card answers there; otherwise the scan finds the card. 210h is
  // refused even with a card present, so nothing is found, and an unreadable value falls back to
  // the scan.
  const Case cases[] = {{"named", "240,1,1,5,5", 0x240, 0x240},
                        {"named elsewhere", "260", 0x220, 0x220},
                        {"at 210", "210", 0x210, 0},
                        {"garbage named", "zz", 0x270, 0x270}};
  for (const Case& c : cases) {
    BoundMachine pc;
    pc.machine.environment.set("ULTRASND", c.ultrasnd);
    pc::Gf1 card(pc.machine.bus, pc::Gf1Config{c.card_at, 1024});
    EXPECT_EQ(sound::initgus(), c.found != 0 ? 1 : 0) << c.what;
    EXPECT_EQ(sound::GusBase, c.found) << c.what;
    EXPECT_EQ(sound::GusMem, c.found != 0 ? 0xFFFFFu : 0u) << c.what;
  }
}

struct CardRig {
  explicit CardRig(uint32_t memory_kb = 1024) : card(pc.machine.bus, pc::Gf1Config{0x240, memory_kb}) {
    // The variable names 240h, so initgus probes the card there first.
    pc.machine.environment.set("ULTRASND", "240");
    EXPECT_EQ(sound::initgus(), 1);
  }
  std::string file(const std::string& name, Bytes data, int32_t rate_hz = 22050, int16_t bits = 8,
                   int16_t channels = 1) {
    WavLayout layout;
    layout.data = std::move(data);
    layout.rate_hz = rate_hz;
    layout.bits = bits;
    layout.channels = channels;
    return dir.write(name, wav_bytes(layout));
  }
  BoundMachine pc;
  pc::Gf1 card;
  TempDir dir;
};

TEST(SoundCard, BankLandsInCardMemoryAndPlaysToItsEnd) {
  CardRig rig;
  const std::vector<std::string> names = {rig.file("a.wav", ramp(10)), rig.file("b.wav", ramp(20, 100)),
                                          rig.file("c.wav", ramp(30)), rig.file("d.wav", Bytes(80, 0xC0), 22050, 16)};
  std::vector<const char*> list;
  for (const auto& n : names) list.push_back(n.c_str());
  list.push_back("");
  ASSERT_EQ(sound::charge_les_samples(list.data(), 0), 1);
  EXPECT_EQ(sound::Tableau_Samples[3].deb, 64);
  EXPECT_EQ(sound::Tableau_Samples[3].fin, 104);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rig.card.peek_dram(1 + i), static_cast<uint8_t>(i + 128)) << i;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(rig.card.peek_dram(12 + i), static_cast<uint8_t>(100 + i + 128)) << i;
  EXPECT_EQ(rig.card.peek_dram(64), 0xC0);
  for (uint32_t gap : {11u, 32u, 63u, 104u}) EXPECT_EQ(rig.card.peek_dram(gap), 0) << gap;
  EXPECT_EQ(rig.card.peek_dram(0), 0xAA);  // the probe's byte: the bank never writes address 0

  // Rendering starts only here, after the upload, so the voice advances only while the test waits.
  CardClock time(rig.pc.clock, rig.card);
  EXPECT_EQ(sound::joue_un_sample(2, 0, 0, 0), 2);
  auto v = rig.card.voice_state(2);
  EXPECT_TRUE(v.running);
  // The voice starts at c.wav's deb, 33, and after the wait it rests at fin, 63, no longer running
  // or audible.
  EXPECT_EQ(v.address, 33u);
  EXPECT_EQ(sound::VoicePos(2), 33);
  EXPECT_TRUE(rig.card.audible());
  rig.pc.clock.pause_us(10'000);  // 30 bytes at 22 kHz last about 1.4 ms
  v = rig.card.voice_state(2);
  EXPECT_FALSE(v.running);
  EXPECT_EQ(v.address, 63u);
  EXPECT_EQ(sound::VoicePos(2), 63);
  EXPECT_FALSE(rig.card.audible());
}

TEST(SoundCard, StopVoiceAndShutdownStopTheCard) {
  CardRig rig;
  const auto name = rig.file("a.wav", Bytes(1000, 0x20));
  const char* list[] = {name.c_str(), ""};
  ASSERT_EQ(sound::charge_les_samples(list, 0), 1);
  // Third argument 1 makes the voice loop, so it stays running until stopped.
  sound::joue_un_sample(0, 0, 1, 0);  // looping
  sound::joue_un_sample(0, 1, 1, 1);  // voice 0 again, through the cursor
  sound::joue_un_sample(0, 1, 0, 0);  // voice 1
  EXPECT_TRUE(rig.card.voice_state(0).running);
  EXPECT_TRUE(rig.card.voice_state(1).running);
  sound::stop_voie(1);
  EXPECT_FALSE(rig.card.voice_state(1).running);
  EXPECT_TRUE(rig.card.voice_state(0).running);
  sound::GUSStopVoice(0);
  EXPECT_FALSE(rig.card.voice_state(0).running);
  // Stopping voice 0 also clears control bit 20h.
  EXPECT_EQ(rig.card.voice_state(0).control & 0x20, 0);
  sound::joue_un_sample(0, 0, 1, 0);
  // Shutdown silences the card even with a looping voice running.
  sound::shutdowngus();
  EXPECT_FALSE(rig.card.audible());
}

TEST(SoundCard, LowMemoryAndSmallCardLimits) {
  CardRig rig(256);
  ASSERT_EQ(sound::GusMem, 0x40000u);
  sound::DO_LOWMEM_IN_LOAD_PETIT_WAV = 1;
  const auto name = rig.file("a.wav", ramp(1000), 22050);
  int32_t freq = 0;
  // With low-memory mode on, the 1000 bytes halve to 500, but only 300 fit below 40000h, so the
  // returned end is clipped to 40000h.
  EXPECT_EQ(sound::loadpetitwav(0x40000 - 300, name.c_str(), &freq), 0x40000);
  EXPECT_EQ(freq, 275);
  EXPECT_EQ(rig.card.peek_dram(0x40000 - 300), 128);
  // Every second source byte is kept: address 40000h - 1 holds ramp value 2 * 299, plus 128, which
  // is 726 and wraps to 214.
  EXPECT_EQ(rig.card.peek_dram(0x40000 - 1), static_cast<uint8_t>(2 * 299 + 128));
}

TEST(SoundCard, DirectPlayWaitsForTheEndInEmulatedTime) {
  CardRig rig;
  // 2205 bytes at 22,050 Hz: about 100 ms of sound.
  const auto name = rig.file("long.wav", Bytes(2205, 0x90));
  CardClock time(rig.pc.clock, rig.card);
  const int64_t start_us = rig.pc.clock.now_us();
  EXPECT_EQ(sound::playpetitfichierwav(name.c_str(), 1), 1);
  const int64_t waited_us = rig.pc.clock.now_us() - start_us;
  // The wait happens in emulated time, about 100 ms for 2205 bytes, and ends with voice 1 stopped
  // at address 2206 (1 + 2205).
  EXPECT_GE(waited_us, 95'000);
  EXPECT_LE(waited_us, 110'000);
  EXPECT_FALSE(rig.card.voice_state(1).running);
  EXPECT_EQ(rig.card.voice_state(1).address, 2206u);
}

TEST(SoundCard, DirectPlayStopsWaitingOnAKey) {
  CardRig rig;
  const auto name = rig.file("long.wav", Bytes(22050, 0x90));
  CardClock time(rig.pc.clock, rig.card);
  rig.pc.machine.keyboard.push(pc::KeyCode::character(' '));
  // A queued key ends the wait early: the return is the end address 22051 (1 + 22050), the voice
  // keeps running and the key stays in the queue.
  EXPECT_EQ(sound::playpetitwav(name.c_str(), 1), 22051);
  EXPECT_TRUE(rig.card.voice_state(1).running);
  EXPECT_EQ(rig.pc.machine.keyboard.queued(), 1u);
}

}  // namespace
