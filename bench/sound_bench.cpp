// The sound driver's start-up cost: WAV sound data uploaded into the
// emulated card one byte per five port writes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/gf1.h"
#include "pc/machine.h"
#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"

namespace {

void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, static_cast<uint16_t>(v));
  put16(b, static_cast<uint16_t>(v >> 16));
}

// A canonical 8-bit mono WAV file of `bytes` bytes of sound data.
std::vector<uint8_t> wav_8bit_mono(uint32_t rate_hz, uint32_t bytes) {
  std::vector<uint8_t> b;
  for (char c : std::string("RIFF")) b.push_back(static_cast<uint8_t>(c));
  put32(b, 36 + bytes);
  for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, rate_hz);
  put32(b, rate_hz);
  put16(b, 1);
  put16(b, 8);
  for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
  put32(b, bytes);
  for (uint32_t i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(128 + 100 * ((i / 50) % 2)));
  return b;
}

// A bound machine with a 1 MB card found at 240h.
struct CardMachine {
  CardMachine() {
    machine.console.set_mirror(nullptr);
    machine.environment.set("ULTRASND", "240");
    sound::reset_gus_globals();
    sound::reset_bank_globals();
    sound::initgus();
  }
  ~CardMachine() {
    sound::reset_gus_globals();
    sound::reset_bank_globals();
  }
  pc::VirtualClock clock;
  pc::Machine machine{clock};
  pc::Gf1 card{machine.bus, pc::Gf1Config{0x240, 1024}};
  pc::MachineBinding bind{machine};
};

void BM_UploadOneSecond22kHz(benchmark::State& state) {
  CardMachine pc;
  const auto dir = std::filesystem::temp_directory_path() / "martelo-sound-bench";
  std::filesystem::create_directories(dir);
  const auto file = (dir / "second.wav").string();
  {
    const auto bytes = wav_8bit_mono(22050, 22050);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  int32_t freq = 0;
  for (auto _ : state) benchmark::DoNotOptimize(sound::loadpetitwav(1, file.c_str(), &freq));
  state.SetBytesProcessed(state.iterations() * 22050);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UploadOneSecond22kHz)->Unit(benchmark::kMillisecond);

// The bank the race loads at start-up, from the generated sounds.
void BM_LoadRaceBank(benchmark::State& state) {
  CardMachine pc;
  pc.machine.files.set_data_dir(MARTELO_DATA_DIR);
  const char* names[] = {"AH.wav", "HAN.wav", "premier.wav", "BEUARG.wav", ""};
  std::FILE* probe = pc::bound_machine().files.open(names[0], "rb");
  if (probe == nullptr) {
    state.SkipWithError("the race's sounds have not been generated");
    return;
  }
  std::fclose(probe);
  for (auto _ : state) {
    sound::reset_bank_globals();
    benchmark::DoNotOptimize(sound::charge_les_samples(names, 0));
  }
  state.counters["card_bytes"] = sound::Tableau_Samples[3].fin;
}
BENCHMARK(BM_LoadRaceBank)->Unit(benchmark::kMillisecond);

}  // namespace
