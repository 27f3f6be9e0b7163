// The results table printed after the race, in player order.
#include "game/images/picnik.h"
#include "pc/dos.h"
#include "game/race/race.h"
#include "game/screen/algraphi.h"

namespace race {

void affiche_resultats(const joueur* jdeb) {
  screen::Settext();
  dos::clrscr();
  dos::printf("R\x82sultat:\n\n");
  for (int i = 0; i < nbjoueurglob; ++i) {
    // The time is kept to its low 16 bits, signed, as the table always had it.
    const int32_t temp = static_cast<int16_t>(jdeb[i].hdebinstant & 0xFFFF);
    if (temp > 0) {
      const int32_t per_thousand = temp * 1000;
      dos::printf("No %d/%d   time:%d   speed:%f hits/sec   rate:%f ms/hits.\n", jdeb[i].fini, nbjoueurglob,
                  temp, static_cast<double>(DISTANCE) / temp, static_cast<double>(per_thousand) / DISTANCE);
    } else {
      dos::printf("No x/%d\n", nbjoueurglob);
    }
  }
  for (uint8_t*& b : bitmap) {
    images::delete_nik(b);
    b = nullptr;
  }
  images::delete_nik(terrain);
  terrain = nullptr;
}

}  // namespace race
