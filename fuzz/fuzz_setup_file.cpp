// initjoueur on any setup.mrt: a count byte '0'..'0'+20 followed by at least
// that many keys loads exactly those keys (later bytes ignored, later records
// untouched); anything else is unreadable (1) and changes no player.
#include <string>

#include "fuzz_support.h"
#include "game/race/race.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testing_support::BoundMachine pc;
  fuzz::enter_workspace();
  fuzz::write_file("setup.mrt", data, size);

  race::joueur jd[race::kMaxPlayers];
  for (auto& j : jd) j = race::joueur{9, 9, 9, 9.0f, 'q', 9};
  race::nbjoueurglob = 33;
  testing_support::ConsoleCapture console(pc.machine.console);
  const int16_t result = race::initjoueur(jd);
  const std::string said = console.text();

  const int n = size == 0 ? -1 : data[0] - '0';
  const bool usable = size > 0 && n >= 0 && n <= race::kMaxPlayers && size >= static_cast<size_t>(n) + 1;
  if (!usable) {
    FUZZ_CHECK(result == 1 && race::nbjoueurglob == 33);
    FUZZ_CHECK(said.find("Mission Impossible...(") != std::string::npos);
    for (const auto& j : jd) FUZZ_CHECK(j.touche == 'q' && j.curpos == 9);
    return 0;
  }
  FUZZ_CHECK(result == 0 && race::nbjoueurglob == n);
  FUZZ_CHECK(said == "\n" + std::to_string(n) + " players!!!\n");
  for (int i = 0; i < race::kMaxPlayers; ++i) {
    if (i < n) {
      FUZZ_CHECK(static_cast<uint8_t>(jd[i].touche) == data[1 + i]);
      FUZZ_CHECK(jd[i].curpos == 0 && jd[i].hdebinstant == 0 && jd[i].curinstant == 0 && jd[i].fini == 0);
    } else {
      FUZZ_CHECK(jd[i].touche == 'q' && jd[i].curpos == 9);
    }
    FUZZ_CHECK(jd[i].vinstant == 9.0f);
  }
  return 0;
}
