// The interactive setup typed with any key codes: it ends with 0 to 20
// players on distinct keys, never Esc, or stops when the keys run out; a save
// leaves exactly the count and the keys in setup.mrt, which loads back the
// same, and never a setup.mrt.new behind it.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_support.h"
#include "pc/halt.h"
#include "game/race/race.h"

namespace {

std::vector<uint8_t> file_bytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enter_workspace();
  std::filesystem::remove("setup.mrt");
  std::filesystem::remove("setup.mrt.new");
  testing_support::BoundMachine pc;  // a fresh game on a new keyboard each time: the last one was closed
  for (size_t i = 0; i < size; ++i) pc.machine.keyboard.push(pc::KeyCode::character(data[i]));
  pc.machine.keyboard.close_input();

  race::joueur jd[race::kMaxPlayers] = {};
  int16_t result = -1;
  try {
    result = race::initjoueurinteractif(jd);
  } catch (const pc::MachineHalt& halt) {
    FUZZ_CHECK(halt.status == 3);
  }
  FUZZ_CHECK(!std::filesystem::exists("setup.mrt.new"));
  if (result == -1) return 0;
  FUZZ_CHECK(result == 0);  // the directory is writable: a save cannot fail

  const int n = race::nbjoueurglob;
  FUZZ_CHECK(n >= 0 && n <= race::kMaxPlayers);
  for (int i = 0; i < n; ++i) {
    FUZZ_CHECK(jd[i].touche != race::kEsc);
    for (int j = 0; j < i; ++j) FUZZ_CHECK(jd[i].touche != jd[j].touche);
  }
  if (!std::filesystem::exists("setup.mrt")) return 0;
  const std::vector<uint8_t> saved = file_bytes("setup.mrt");
  FUZZ_CHECK(saved.size() == static_cast<size_t>(n) + 1 && saved[0] == '0' + n);
  for (int i = 0; i < n; ++i) FUZZ_CHECK(saved[1 + i] == static_cast<uint8_t>(jd[i].touche));

  race::joueur loaded[race::kMaxPlayers] = {};
  race::nbjoueurglob = -1;
  FUZZ_CHECK(race::initjoueur(loaded) == 0 && race::nbjoueurglob == n);
  for (int i = 0; i < n; ++i) FUZZ_CHECK(loaded[i].touche == jd[i].touche);
  return 0;
}
