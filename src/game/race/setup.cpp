// Player setup: the interactive dialogue at the console, and the setup file
// "setup.mrt" that remembers the players' keys between runs.
//
// setup.mrt: one byte '0' + player count, then one key code per player.
#include <cstdio>
#include <vector>

#include "pc/dos.h"
#include "game/race/race.h"

namespace race {

namespace {

constexpr const char* kSetupFile = "setup.mrt";

// A key code: the first code read, or the second when the first is 0.
uint8_t read_key_code() {
  int code = dos::getch();
  if (code == 0) code = dos::getch();
  return static_cast<uint8_t>(code);
}

void clear_player(joueur& j, uint8_t key) {
  j.touche = static_cast<int8_t>(key);
  j.hdebinstant = 0;
  j.curpos = 0;
  j.curinstant = 0;
  j.fini = 0;
}

// Reads the player count; a line that is not a count from 0 to 20 is
// refused like one above 20.
int8_t ask_player_count() {
  for (;;) {
    dos::printf("Entering Setup...\nHow much players?\n");
    long count = -1;
    if (dos::read_int(&count) && count >= 0 && count <= kMaxPlayers) return static_cast<int8_t>(count);
    dos::printf("Oups: Too much... retry please...\n");
  }
}

// The PC replaces the file whole when it is closed, so an interrupted save
// leaves the previous setup as it was.
bool save_setup(const joueur* jd, int8_t nbj) {
  std::FILE* f = dos::fopen(kSetupFile, "wb");
  if (f == nullptr) return false;
  std::vector<uint8_t> bytes;
  bytes.push_back(static_cast<uint8_t>('0' + nbj));
  for (int i = 0; i < nbj; ++i) bytes.push_back(static_cast<uint8_t>(jd[i].touche));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return dos::fclose(f) == 0 && written;
}

}  // namespace

int16_t initjoueurinteractif(joueur* jd) {
  const int8_t nbj = ask_player_count();
  dos::printf("%d players enabled!!!\n", nbj);
  for (int i = 0; i < nbj; ++i) {
    for (;;) {
      dos::printf("\nKeys of player N\xF8 %d ?\n", i + 1);
      const uint8_t key = read_key_code();
      if (key == kEsc) {
        dos::printf("Naaaaaaan, celle la je me la reserve de touche...\n");
        continue;
      }
      int owner = -1;
      for (int j = 0; j < i; ++j) {
        if (static_cast<uint8_t>(jd[j].touche) == key) {
          owner = j;
          break;
        }
      }
      if (owner >= 0) {
        dos::printf("GnaGnaGna, This key is already used by the player %d, retry please...\n", owner + 1);
        continue;
      }
      clear_player(jd[i], key);
      break;
    }
  }
  dos::printf("\nSave Setup ? (O/N)\n");
  // A key pressed during this pause stays waiting and becomes the answer.
  dos::busy_loop(10000u * 100u);
  const auto answer = static_cast<uint8_t>(dos::getch());  // a single read
  if (answer != 'N' && answer != 'n') {
    if (!save_setup(jd, nbj)) {
      dos::printf("Mission Impossible (Write Protect...)\n\n");
      return 1;
    }
    dos::printf("Setup saved...\n");
  }
  nbjoueurglob = nbj;
  return 0;
}

int16_t initjoueur(joueur* jd) {
  std::FILE* f = dos::fopen(kSetupFile, "rb");
  if (f == nullptr) {
    dos::printf("Mission Impossible...(File not found...)\n\n");
    return 1;
  }
  uint8_t bytes[1 + kMaxPlayers];
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  if (got == 0) {
    dos::printf("Mission Impossible...(setup.mrt is empty...)\n\n");
    return 1;
  }
  const int n = bytes[0] - '0';
  dos::printf("\n%d players!!!\n", n);
  // A count outside 0-20, or fewer keys than announced, makes the file
  // unusable: the players are asked for again.
  if (n < 0 || n > kMaxPlayers) {
    dos::printf("Mission Impossible...(setup.mrt is damaged: 0 to 20 players...)\n\n");
    return 1;
  }
  if (got < static_cast<std::size_t>(n) + 1) {
    dos::printf("Mission Impossible...(setup.mrt is damaged: keys missing...)\n\n");
    return 1;
  }
  for (int i = 0; i < n; ++i) clear_player(jd[i], bytes[1 + i]);
  nbjoueurglob = static_cast<int16_t>(n);
  return 0;
}

}  // namespace race
