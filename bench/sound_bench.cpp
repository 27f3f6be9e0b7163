// The sound driver's start-up cost: WAV sound data uploaded into the
// emulated card one byte per five port writes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"
#include "pc/machine.h"
#include "support/card_machine.h"
#include "support/temp_dir.h"
#include "support/wav_file.h"

namespace {

// A canonical 8-bit mono WAV file of `bytes` bytes of sound data.
testing_support::Bytes wav_8bit_mono(int32_t rate_hz, uint32_t bytes) {
  testing_support::WavLayout layout;
  layout.rate_hz = rate_hz;
  for (uint32_t i = 0; i < bytes; ++i) layout.data.push_back(static_cast<uint8_t>(128 + 100 * ((i / 50) % 2)));
  return testing_support::wav_bytes(layout);
}

void BM_UploadOneSecond22kHz(benchmark::State& state) {
  testing_support::CardMachine pc;
  const testing_support::TempDir dir;
  const std::string file = dir.write("second.wav", wav_8bit_mono(22050, 22050));
  int32_t freq = 0;
  for (auto _ : state) benchmark::DoNotOptimize(sound::loadpetitwav(1, file.c_str(), &freq));
  state.SetBytesProcessed(state.iterations() * 22050);
}
BENCHMARK(BM_UploadOneSecond22kHz)->Unit(benchmark::kMillisecond);

// The bank the race loads at start-up, from the generated sounds.
void BM_LoadRaceBank(benchmark::State& state) {
  testing_support::CardMachine pc;
  pc.machine.files.set_data_dir(MARTELO_DATA_DIR);
  const char* names[] = {"AH.wav", "HAN.wav", "premier.wav", "BEUARG.wav", ""};
  std::FILE* probe = pc::bound_machine().files.open(names[0], "rb");
  if (probe == nullptr) {
    state.SkipWithError("the race's sounds have not been generated");
    return;
  }
  std::fclose(probe);
  for (auto _ : state) {
    sound::reset_bank_globals();  // an empty bank again, on the card still found
    benchmark::DoNotOptimize(sound::charge_les_samples(names, 0));
  }
  state.counters["card_bytes"] = sound::Tableau_Samples[3].fin;
}
BENCHMARK(BM_LoadRaceBank)->Unit(benchmark::kMillisecond);

}  // namespace
