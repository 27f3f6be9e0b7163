/*
 * Checks the sample bank. charge_les_samples reads a list of WAV names ended by an empty name,
 * packs the sound data into card memory and fills Tableau_Samples entries with deb (first
 * address), fin (end address) and freq, counting entries in sample_reellement_charge;
 * joue_un_sample then plays an entry on a voice. The Bank fixture binds a machine with a FakeGf1
 * at 220h and sets the GusBase and GusMem globals that the driver reads. Its load helper also
 * requires the bank to print nothing to stderr and rebuilds the host's text from
 * sample_bank_report. The bank state lives in globals, so a fresh Bank is made for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"
#include "frontend/session/sample_report.h"
#include "sound_support.h"

namespace {

using testing_support::Bytes;
using sound_test::FakeGf1;
using testing_support::BoundMachine;
using testing_support::TempDir;
using testing_support::WavLayout;
using testing_support::wav_bytes;

constexpr uint16_t kBase = 0x220;

struct Bank {
  explicit Bank(uint32_t memory_bytes = 0x100000) : card(pc.machine.bus, kBase, memory_bytes) {
    // Host messages are discarded; what the host would say is rebuilt in load from the bank state
    // instead.
    pc.machine.host_report.set_sink([](const std::string&) {});
    sound::GusBase = kBase;
    // A 1 MB card is recorded as FFFFFh, the value initgus itself gives for 1024 KB; smaller sizes
    // are stored as they are.
    sound::GusMem = memory_bytes >= 0x100000 ? 0xFFFFF : memory_bytes;
  }
  // An 8-bit mono file of `n` data bytes of `value`.
  std::string file(const std::string& name, std::size_t n, int32_t rate_hz = 22050, uint8_t value = 0x90,
                   int16_t bits = 8) {
    WavLayout layout;
    layout.rate_hz = rate_hz;
    layout.bits = bits;
    layout.data = Bytes(n, value);
    return dir.write(name, wav_bytes(layout));
  }
  // Loads `names`, ended by the empty name. The bank prints nothing: what
  // the host is then told is read from the bank's state.
  int16_t load(const std::vector<std::string>& names, uint8_t low_mem = 0) {
    std::vector<const char*> list;
    for (const auto& n : names) list.push_back(n.c_str());
    // The empty name is what ends the list for both charge_les_samples and sample_bank_report.
    list.push_back("");
    ::testing::internal::CaptureStderr();
    const int16_t result = sound::charge_les_samples(list.data(), low_mem);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the sample bank printed";
    told.clear();
    // The report is built from the same list, after the load, so it reflects exactly the entries
    // that were filled or left empty.
    for (const std::string& line : frontend::sample_bank_report(list.data())) told += line + "\n";
    return result;
  }
  BoundMachine pc;
  FakeGf1 card;
  TempDir dir;
  std::string told;  // by the host, after the load
};

TEST(SoundBank, EmptyListLoadsNothing) {
  Bank bank;
  EXPECT_EQ(bank.load({}), 1);
  EXPECT_EQ(sound::sample_reellement_charge, 0);
  EXPECT_EQ(bank.card.dram_writes, 0);
  EXPECT_EQ(bank.told, "");
}

TEST(SoundBank, SamplesArePackedFromAddressOneWithAGapByte) {
  Bank bank;
  const std::vector<std::string> names = {bank.file("a.wav", 10), bank.file("b.wav", 20, 11025),
                                          bank.file("c.wav", 30, 44100), bank.file("d.wav", 40, 8000)};
  EXPECT_EQ(bank.load(names), 1);
  // Each entry starts one past the previous fin, and fin is deb plus the data length, where a zero
  // byte is left: 1+10=11, 12+20=32, 33+30=63, 64+40=104. The rates 22050, 11025, 44100 and 8000
  // Hz give freq 550, 275, 1100 and 199.
  const sound::Sample expected[] = {{1, 11, 550}, {12, 32, 275}, {33, 63, 1100}, {64, 104, 199}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sound::Tableau_Samples[i].deb, expected[i].deb) << i;
    EXPECT_EQ(sound::Tableau_Samples[i].fin, expected[i].fin) << i;
    EXPECT_EQ(sound::Tableau_Samples[i].freq, expected[i].freq) << i;
    EXPECT_EQ(bank.card.dram[static_cast<std::size_t>(expected[i].fin)], 0) << "gap byte " << i;
  }
  EXPECT_EQ(bank.card.dram[0], 0);
  // The 0x90 data bytes are stored as 0x10, 128 lower; address 0 is never used by the bank.
  EXPECT_EQ(bank.card.dram[1], 0x10);
  EXPECT_EQ(bank.card.dram[103], 0x10);
  EXPECT_EQ(sound::sample_reellement_charge, 4);
  // The entry after the last loaded one keeps fin 0, as unloaded entries do.
  EXPECT_EQ(sound::Tableau_Samples[4].fin, 0);
  EXPECT_EQ(bank.told, "");
}

TEST(SoundBank, AFileThatCannotBeLoadedStopsTheLoadAndIsNamed) {
  struct Case {
    const char* what;
    const char* reason;
  };
  // Three ways to fail on the second file: it is missing, it has 12-bit samples, or it has no
  // "data" chunk.
  const Case cases[] = {{"missing", "cannot be opened"}, {"12-bit", "12 bits per sample"}, {"no data", "no \"data\""}};
  for (const Case& c : cases) {
    Bank bank;
    std::string second = bank.dir.file("second.wav");
    if (std::string(c.what) == "12-bit") second = bank.file("second.wav", 20, 22050, 0x90, 12);
    if (std::string(c.what) == "no data") {
      Bytes bytes = wav_bytes(WavLayout{});
      // In the usual 44-byte WAV header the data chunk id starts at offset 36, so 'D' turns "data"
      // into an id the loader does not recognise.
      bytes[36] = 'D';
      second = bank.dir.write("second.wav", bytes);
    }
    // Set beforehand, so the check below shows the failing file never writes freq.
    sound::Tableau_Samples[1].freq = 4321;
    const std::vector<std::string> names = {bank.file("a.wav", 10), second, bank.file("c.wav", 30)};
    EXPECT_EQ(bank.load(names), 0) << c.what;
    EXPECT_EQ(sound::Tableau_Samples[0].fin, 11) << c.what;
    EXPECT_EQ(sound::Tableau_Samples[1].deb, 12) << c.what;
    // The failing entry gets its deb and fin -1, while the third file is never read; the count is
    // 1, and a's 10 bytes are the only DRAM writes.
    EXPECT_EQ(sound::Tableau_Samples[1].fin, -1) << c.what;
    EXPECT_EQ(sound::Tableau_Samples[1].freq, 4321) << c.what;  // untouched
    EXPECT_EQ(sound::Tableau_Samples[2].deb, 0) << c.what;      // not loaded
    EXPECT_EQ(sound::sample_reellement_charge, 1) << c.what;
    EXPECT_EQ(bank.card.dram_writes, 10) << c.what;
    EXPECT_NE(bank.told.find("second.wav cannot be loaded: "), std::string::npos) << bank.told;
    EXPECT_NE(bank.told.find(c.reason), std::string::npos) << bank.told;
    EXPECT_NE(bank.told.find("; so " + names[2] + " was not loaded\n"), std::string::npos) << bank.told;
  }
}

TEST(SoundBank, CardMemoryFullFillsTheEntryButDoesNotCountIt) {
  Bank bank(0x40000);
  // 0x40000 - 1 - 100 bytes first, then 300: the second is cut at the end.
  const std::vector<std::string> names = {bank.file("big.wav", 0x40000 - 101), bank.file("last.wav", 300),
                                          bank.file("never.wav", 5)};
  // Running out of memory returns -1 and leaves the clipped entry out of the count, yet the report
  // says it plays cut short and names never.wav as not loaded.
  EXPECT_EQ(bank.load(names), -1);
  EXPECT_EQ(sound::Tableau_Samples[0].fin, 0x40000 - 100);
  EXPECT_EQ(sound::Tableau_Samples[1].deb, 0x40000 - 99);
  EXPECT_EQ(sound::Tableau_Samples[1].fin, 0x40000);
  EXPECT_EQ(sound::Tableau_Samples[2].deb, 0);
  EXPECT_EQ(sound::sample_reellement_charge, 1);
  EXPECT_EQ(bank.told, names[1] + " did not fit in the card's sound memory and plays cut short; so " + names[2] +
                           " was not loaded\n");
  // The entry that reached the limit holds genuine sound and plays.
  bank.pc.machine.bus.start_trace();
  EXPECT_EQ(sound::joue_un_sample(1, 0, 0, 0), 1);
  EXPECT_FALSE(bank.pc.machine.bus.stop_trace().empty());
  // Voice register 04h gets the clipped fin shifted right by 7, showing that the full entry is
  // used.
  EXPECT_EQ(bank.card.voice[1][0x04], 0x40000 >> 7);
}

TEST(SoundBank, ALastSampleEndingAtTheLimitGivesMinusOne) {
  Bank bank(0x40000);
  // b.wav starts at 12 and ends at 12 + 40000h - 13 = 40000h - 1, so fin + 1 equals GusMem and the
  // result is -1 even though the sound is whole.
  const std::vector<std::string> names = {bank.file("a.wav", 10), bank.file("b.wav", 0x40000 - 13)};
  EXPECT_EQ(bank.load(names), -1);  // its fin + 1 is GusMem
  EXPECT_EQ(sound::Tableau_Samples[1].fin, 0x40000 - 1);
  EXPECT_EQ(sound::sample_reellement_charge, 1);
  EXPECT_EQ(bank.told, "") << "the last sound is whole";
  // With a sound after it, that one is named.
  const std::vector<std::string> more = {names[0], names[1], bank.file("c.wav", 10), bank.file("d.wav", 10)};
  EXPECT_EQ(bank.load(more), -1);
  EXPECT_EQ(bank.told, names[1] + " filled the card's sound memory; so " + more[2] + " and " + more[3] +
                           " were not loaded\n");
}

TEST(SoundBank, AListLongerThanTheBankStopsAfterForty) {
  Bank bank;
  const std::string one = bank.file("one.wav", 2);
  // Forty-one names for forty slots; each 2-byte file takes three addresses, its data plus the
  // gap, so entry 39 starts at 1 + 39 * 3 = 118, and the DRAM writes are 40 * 2 = 80.
  std::vector<std::string> names(41, one);
  names[40] = bank.file("extra.wav", 2);
  EXPECT_EQ(bank.load(names), 0);
  EXPECT_EQ(sound::sample_reellement_charge, 40);
  EXPECT_EQ(sound::Tableau_Samples[39].deb, 1 + 39 * 3);
  EXPECT_EQ(bank.card.dram_writes, 80);
  EXPECT_EQ(bank.told, names[40] + " was not loaded: the sample bank holds 40 sounds\n");
  // Forty names exactly are fine.
  names.pop_back();
  EXPECT_EQ(bank.load(names), 1);
}

TEST(SoundBank, LowMemoryLoadHalvesSizeAndRate) {
  Bank bank;
  // With low_mem 1 the 1000 bytes become 500 (fin 1 + 500 = 501) and freq drops from 550 to 275.
  EXPECT_EQ(bank.load({bank.file("a.wav", 1000, 22050)}, 1), 1);
  EXPECT_EQ(sound::Tableau_Samples[0].deb, 1);
  EXPECT_EQ(sound::Tableau_Samples[0].fin, 501);
  EXPECT_EQ(sound::Tableau_Samples[0].freq, 275);
  EXPECT_EQ(sound::DO_LOWMEM_IN_LOAD_PETIT_WAV, 1);
  // A later load without the flag leaves the mode on.
  EXPECT_EQ(bank.load({bank.file("a.wav", 1000, 22050)}, 0), 1);
  EXPECT_EQ(sound::Tableau_Samples[0].fin, 501);
  EXPECT_EQ(sound::DO_LOWMEM_IN_LOAD_PETIT_WAV, 1);
}

TEST(SoundBank, VoiceCursorTakesVoices0To13InTurn) {
  Bank bank;
  ASSERT_EQ(bank.load({bank.file("a.wav", 10)}), 1);
  std::vector<int16_t> voices;
  // Mode 1 takes its voice from the prochaine_voie_libre_pour_la_gus cursor: voices 0 to 13, then
  // the fifteenth call wraps to 0 and leaves the cursor at 1.
  for (int i = 0; i < 15; ++i) voices.push_back(sound::joue_un_sample(0, 1, 0, 0));
  const std::vector<int16_t> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0};
  EXPECT_EQ(voices, expected);
  EXPECT_EQ(sound::prochaine_voie_libre_pour_la_gus, 1);
  // Voice register 01h holds the entry's freq, here 550 for 22050 Hz.
  EXPECT_EQ(bank.card.voice[13][0x01], 550);
}

TEST(SoundBank, FixedVoiceIsTheSampleNumberForAnyModeButOne) {
  for (uint8_t mode : {0, 2, 255}) {
    Bank bank;
    const std::vector<std::string> names = {bank.file("a.wav", 10), bank.file("b.wav", 20), bank.file("c.wav", 30),
                                            bank.file("d.wav", 40, 11025)};
    ASSERT_EQ(bank.load(names), 1);
    // In any mode but 1 the voice is the sample number itself, and the cursor stays at 0.
    EXPECT_EQ(sound::joue_un_sample(3, mode, 1, 0), 3);
    EXPECT_EQ(sound::prochaine_voie_libre_pour_la_gus, 0);
    const auto& v = bank.card.voice[3];
    EXPECT_EQ(v[0x01], 275);
    // Addresses go into register pairs as addr >> 7 and (addr & 7Fh) << 9: deb 64 gives 0 and
    // 8000h in 0Ah/0Bh, and fin 104 gives 0 and D000h in 04h/05h.
    EXPECT_EQ(v[0x0A], 64 >> 7);
    EXPECT_EQ(v[0x0B], (64 & 0x7F) << 9);
    EXPECT_EQ(v[0x04], 104 >> 7);
    EXPECT_EQ(v[0x05], (104 & 0x7F) << 9);
    EXPECT_EQ(v[0x00], 0x08);  // looping, set after the start
  }
}

TEST(SoundBank, RefusedSamplesTouchNoPort) {
  struct Case {
    const char* what;
    int16_t no_sample;
    uint8_t mode;
    int16_t voice;
  };
  // A refused sample still returns a voice number: in fixed mode the low 8 bits of the sample
  // number (-1 gives 255, 300 gives 44), and in cursor mode the cursor value 0, which does not
  // advance.
  const Case cases[] = {{"negative", -1, 0, 255},         {"40", 40, 0, 40},         {"far beyond", 300, 0, 44},
                        {"never loaded", 3, 0, 3},        {"failed", 2, 0, 2},       {"never loaded, cursor", 3, 1, 0},
                        {"beyond, cursor", 1000, 1, 0}};
  for (const Case& c : cases) {
    Bank bank;
    // Two loaded, the third missing: entries 0-1 good, 2 failed, 3+ empty.
    ASSERT_EQ(bank.load({bank.file("a.wav", 10), bank.file("b.wav", 10), bank.dir.file("none.wav")}), 0);
    bank.pc.machine.bus.start_trace();
    EXPECT_EQ(sound::joue_un_sample(c.no_sample, c.mode, 0, 0), c.voice) << c.what;
    EXPECT_TRUE(bank.pc.machine.bus.stop_trace().empty()) << c.what;
    EXPECT_EQ(sound::prochaine_voie_libre_pour_la_gus, 0) << c.what;
  }
}

TEST(SoundBank, StopVoiceWritesStopToTheVoiceControl) {
  Bank bank;
  bank.pc.machine.bus.start_trace();
  sound::stop_voie(0x105);  // low 8 bits: voice 5
  // 105h keeps only its low byte, 5; voice 5 is selected, then the stop value 02h goes to voice
  // control register 00h.
  const auto expected = sound_test::Expect().select(kBase, 5, 2).reg8(kBase, 0x00, 0x02).trace();
  EXPECT_EQ(bank.pc.machine.bus.stop_trace(), expected);
}

TEST(SoundBank, ResetEmptiesTheBank) {
  Bank bank;
  ASSERT_EQ(bank.load({bank.file("a.wav", 10)}), 1);
  sound::joue_un_sample(0, 1, 0, 0);
  // Clears the count, the cursor and the entries that the load and the play above filled.
  sound::reset_bank_globals();
  EXPECT_EQ(sound::sample_reellement_charge, 0);
  EXPECT_EQ(sound::prochaine_voie_libre_pour_la_gus, 0);
  EXPECT_EQ(sound::Tableau_Samples[0].deb, 0);
  EXPECT_EQ(sound::Tableau_Samples[0].fin, 0);
  EXPECT_EQ(sound::Tableau_Samples[0].freq, 0);
  bank.pc.machine.bus.start_trace();
  // Entry 0 now counts as unloaded, so the play returns its number but touches no port.
  EXPECT_EQ(sound::joue_un_sample(0, 0, 0, 0), 0);  // no longer loaded
  EXPECT_TRUE(bank.pc.machine.bus.stop_trace().empty());
}

}  // namespace
