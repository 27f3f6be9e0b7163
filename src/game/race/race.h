// The race game: the program driver and race loop, the player setup and its
// file, the runners on the track, and the results report.
#pragma once

#include <cstdint>
#include <string>

namespace race {

struct joueur {
  int16_t curpos;       // hits so far; DISTANCE + 1 once the finish is recorded
  int32_t hdebinstant;  // finishing time, whole seconds from the start
  int16_t curinstant;   // not used by the race
  float vinstant;       // not used by the race
  int8_t touche;        // the player's key code
  int8_t fini;          // finishing place, 0 while running
};

constexpr int kMaxPlayers = 20;
constexpr uint8_t kTransparent = 215;  // colour of runner pixels not drawn
constexpr uint8_t kEsc = 27;

extern int16_t DISTANCE;
extern int16_t CHEVAUCHEMENT_Y;
extern int16_t res_x;
extern int16_t tx;
extern int16_t ty;
extern int16_t nbjoueurglob;
extern joueur jdeb[kMaxPlayers];  // the players, their keys set by the setup
extern uint8_t* bitmap[6];
extern uint8_t* terrain;
// The sample bank's files, in bank order, ended by an empty name.
extern const char* const liste_sample[];

// The program: returns its exit status.
int main(int nbarg, char** targ);

// The race distance argument, by the game's own conversion (a decimal long
// integer kept to its low 16 bits), the one place it is converted:
// parse_distance gives it when it makes a race (1 to 32766 hits);
// distance_refusal says why `text` does not (empty when it does), so that
// the frontends refuse the argument before they open a window or a sound
// device.
bool parse_distance(const char* text, int16_t* distance);
std::string distance_refusal(const char* text);

// Player setup.
int16_t initjoueur(joueur* jd);
int16_t initjoueurinteractif(joueur* jd);

// Runners on the track.
void affiche_bitmap(int16_t x, int16_t y, int16_t no_bitmap);
void efface_bitmap(int16_t x, int16_t y, int16_t no_bitmap);

// The results table, after the race; frees the bitmaps.
void affiche_resultats(const joueur* jdeb);

// The players of the run (nbjoueurglob of them), as the race loop keeps
// them: read by the frontends that watch the race from outside the game.
const joueur* joueurs();

// Puts the module's globals back to their values at program start, for a new
// run in the same process.
void reset_globals();

}  // namespace race
