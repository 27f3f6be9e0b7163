// The program: sound card and samples, pictures, distance, players, title,
// the race loop, and the results.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/images/picnik.h"
#include "game/images/viewpcx.h"
#include "pc/dos.h"
#include "pc/exit_status.h"
#include "game/race/race.h"
#include "game/screen/algraphi.h"
#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"

namespace race {

// The players: read by the frontends once the setup has given out the keys.
joueur jdeb[kMaxPlayers];

int16_t DISTANCE = 30;
int16_t CHEVAUCHEMENT_Y = 0;
int16_t res_x = 320;
int16_t tx = 0;
int16_t ty = 0;
int16_t nbjoueurglob = 0;
uint8_t* bitmap[6] = {};
uint8_t* terrain = nullptr;

const char* const liste_sample[] = {"AH.wav", "HAN.wav", "premier.wav", "BEUARG.wav", ""};

namespace {

constexpr int kTrackWidth = 320;
constexpr int kTrackHeight = 200;
constexpr int kTrackPixels = kTrackWidth * kTrackHeight;
constexpr int kWinnerFrame = 4;
constexpr int kLaterFrame = 5;
constexpr int kStatusBadFiles = pc::exit_status::kBadFiles;
constexpr int kStatusBadDistance = pc::exit_status::kUsage;

const char* const kRunnerFiles[6] = {"1.nik", "2.nik", "3.nik", "4.nik", "win.nik", "loose.nik"};

// The driver's per-runner state and scalars.
int16_t x[kMaxPlayers], y[kMaxPlayers], ax[kMaxPlayers], ay[kMaxPlayers];
int8_t no_bitmap_joueur[kMaxPlayers];
uint16_t pafin;
int16_t place;
uint8_t yagus;
float coef_nb_tot_res_x;
int32_t hdeb, hcur;
int16_t test;
uint8_t ch;

void free_pictures() {
  for (uint8_t*& b : bitmap) {
    images::delete_nik(b);
    b = nullptr;
  }
  images::delete_nik(terrain);
  terrain = nullptr;
}

bool load_failed(const char* file, const char* reason) {
  dos::report("cannot use %s: %s", file, reason);
  return false;
}

// Loads the track and the runners, and checks the palette, so that a file
// the race would read past the end of is told before graphics mode.
bool load_pictures() {
  int16_t status = images::read_nik("terrain.nik", &tx, &ty, &terrain);
  if (status != images::PIC_OK) return load_failed("terrain.nik", images::pic_status_text(status));
  // The race reads the track's first 64,000 bytes as the screen's 200 rows of
  // 320, whatever the header's width and height: only a block too small for
  // them is refused.
  if (int32_t{tx} * int32_t{ty} < kTrackPixels) {
    return load_failed("terrain.nik", "the track must hold 320 x 200 = 64000 pixels");
  }

  int16_t first_tx = 0;
  int16_t first_ty = 0;
  for (int i = 0; i < 6; ++i) {
    status = images::read_nik(kRunnerFiles[i], &tx, &ty, &bitmap[i]);
    if (status != images::PIC_OK) return load_failed(kRunnerFiles[i], images::pic_status_text(status));
    if (i == 0) {
      first_tx = tx;
      first_ty = ty;
    } else if (tx != first_tx || ty != first_ty) {
      return load_failed(kRunnerFiles[i], "the six runner pictures must all have the same size as 1.nik");
    }
  }
  if (tx >= res_x) return load_failed("1.nik", "a runner picture must be narrower than the screen");

  uint8_t* pal = nullptr;
  status = images::read_pal("terrain.pal", &pal);
  images::delete_pal(pal);
  if (status != images::PIC_OK) return load_failed("terrain.pal", images::pic_status_text(status));
  // The title picture is not checked: the viewer shows what it can of any
  // file and leaves the screen alone when there is none.
  return true;
}

void start_sample(int16_t no_sample) {
  if (yagus == 1) sound::joue_un_sample(no_sample, 0, 0, 0);
}

void draw_all_runners() {
  for (int j = 0; j < nbjoueurglob; ++j) affiche_bitmap(x[j], y[j], no_bitmap_joueur[j]);
}

// One pass of the race loop.
void race_pass() {
  hcur = dos::time_s() - hdeb;

  if (dos::kbhit()) {
    ch = static_cast<uint8_t>(dos::getch());
    if (ch == 0) ch = static_cast<uint8_t>(dos::getch());
    if (ch == kEsc) {
      pafin = 0;
    } else {
      for (int i = 0; i < nbjoueurglob; ++i) {
        // Key codes are compared as bytes, so keys above 127 (accented
        // letters, F11, F12) count like any other.
        if (static_cast<uint8_t>(jdeb[i].touche) == ch && jdeb[i].fini == 0) {
          jdeb[i].curpos += 1;
          x[i] = static_cast<int16_t>(jdeb[i].curpos * static_cast<double>(coef_nb_tot_res_x));
        }
      }
    }
  }

  for (int i = 0; i < nbjoueurglob; ++i) {
    if (jdeb[i].fini != 0) continue;
    if (x[i] == ax[i] && y[i] == ay[i]) continue;
    // The step sound starts only when the runner moved; started in every
    // pass it would restart thousands of times a second and never be heard.
    start_sample(no_bitmap_joueur[i] % 2);
    efface_bitmap(ax[i], ay[i], no_bitmap_joueur[i]);
    no_bitmap_joueur[i] = static_cast<int8_t>((no_bitmap_joueur[i] + 1) % 4);
    if (CHEVAUCHEMENT_Y != 0) {
      draw_all_runners();
    } else {
      affiche_bitmap(x[i], y[i], no_bitmap_joueur[i]);
    }
    ax[i] = x[i];
    ay[i] = y[i];
  }

  test = 0;
  for (int i = 0; i < nbjoueurglob; ++i) {
    if (jdeb[i].curpos < DISTANCE) {
      test = 1;
    } else if (jdeb[i].curpos == DISTANCE) {
      jdeb[i].hdebinstant = hcur;
      place += 1;
      jdeb[i].fini = static_cast<int8_t>(place);
      efface_bitmap(ax[i], ay[i], no_bitmap_joueur[i]);
      const int frame = place == 1 ? kWinnerFrame : kLaterFrame;
      start_sample(place == 1 ? 2 : 3);
      affiche_bitmap(x[i], y[i], static_cast<int16_t>(frame));
      no_bitmap_joueur[i] = static_cast<int8_t>(frame);
      jdeb[i].curpos += 1;
    }
  }
  if (test == 0) pafin = 0;
}

}  // namespace

const joueur* joueurs() { return jdeb; }

// The distance argument, converted as the game converts it: a decimal long
// integer (leading blanks and a sign allowed, the digits up to the first
// other character), kept to its low 16 bits. Refused is only what makes no
// race: no number (it converts to 0), 0 or a negative number, and low 16
// bits of 0 or from 32,767 up: a finished runner's 16-bit hit counter goes
// to the distance plus one, which 32,767 would wrap to -32,768, below the
// distance again, so that race could never end.
namespace {
constexpr long kLongestDistance = 32766;
}  // namespace

bool parse_distance(const char* text, int16_t* distance) {
  if (text == nullptr) return false;
  const long value = std::strtol(text, nullptr, 10);
  const long low_bits = value & 0xFFFF;
  if (value < 1 || low_bits < 1 || low_bits > kLongestDistance) return false;
  *distance = static_cast<int16_t>(low_bits);
  return true;
}

std::string distance_refusal(const char* text) {
  int16_t distance = 0;
  if (parse_distance(text, &distance)) return {};
  return std::string("the race distance must be a whole number of hits from 1 to 32766, not \"") +
         (text != nullptr ? text : "") + "\"";
}

void reset_globals() {
  free_pictures();
  DISTANCE = 30;
  CHEVAUCHEMENT_Y = 0;
  res_x = 320;
  tx = ty = 0;
  nbjoueurglob = 0;
  std::memset(jdeb, 0, sizeof jdeb);
  std::memset(x, 0, sizeof x);
  std::memset(y, 0, sizeof y);
  std::memset(ax, 0, sizeof ax);
  std::memset(ay, 0, sizeof ay);
  std::memset(no_bitmap_joueur, 0, sizeof no_bitmap_joueur);
  pafin = 0;
  place = 0;
  yagus = 0;
  coef_nb_tot_res_x = 0;
  hdeb = hcur = 0;
  test = 0;
  ch = 0;
}

int main(int nbarg, char** targ) {
  // A distance that cannot make a race is refused before anything happens.
  int16_t distance = DISTANCE;
  if (nbarg > 1 && !parse_distance(targ[1], &distance)) {
    dos::report("%s", distance_refusal(targ[1]).c_str());
    return kStatusBadDistance;
  }

  pafin = 1;
  place = 0;
  yagus = 0;

  yagus = static_cast<uint8_t>(sound::initgus());
  if (yagus != 0) {
    dos::printf("Found a gus...\n");
    sound::charge_les_samples(liste_sample, 0);
    yagus = 1;
  } else {
    dos::printf("Sorry no gus...\n");
  }

  if (!load_pictures()) {
    free_pictures();
    return kStatusBadFiles;
  }

  dos::printf("\n\tEntering \"Martelo\" Vosk II Veva Vaved\n\n");

  if (nbarg > 1) {
    DISTANCE = distance;
    dos::printf("Distance:%d\n\n", DISTANCE);
  }

  dos::printf("Run old setup (O/N) ?\n");
  ch = static_cast<uint8_t>(dos::getch());
  test = 1;
  if (ch != 'N' && ch != 'n') test = initjoueur(jdeb);
  while (test != 0) test = initjoueurinteractif(jdeb);

  screen::Setmcga();
  if (nbjoueurglob > 4) CHEVAUCHEMENT_Y = 24;
  if (nbjoueurglob > 8) CHEVAUCHEMENT_Y = 38;

  images::viewpcx("PRESENT.PCX");

  uint8_t* pal = nullptr;
  if (images::read_pal("terrain.pal", &pal) != images::PIC_OK) {
    // Checked at start-up; only a file removed since then lands here.
    screen::Settext();
    dos::report("cannot read terrain.pal any more");
    free_pictures();
    return kStatusBadFiles;
  }
  screen::Setallpal(pal);
  images::delete_pal(pal);

  coef_nb_tot_res_x = static_cast<float>(res_x - tx) / static_cast<float>(DISTANCE);

  for (int i = 0; i < nbjoueurglob; ++i) {
    x[i] = 0;
    y[i] = static_cast<int16_t>((ty - CHEVAUCHEMENT_Y) * i);
    no_bitmap_joueur[i] = 0;
  }

  dos::delay(700);
  dos::getch();

  for (int i = 0; i < kTrackPixels; ++i) {
    // The window offset wraps at 16 bits, so pixel i of the picture is
    // Putpixel2(i, 0) even for i above 32,767.
    screen::Putpixel2(static_cast<int16_t>(i), 0, terrain[i]);
  }

  hdeb = dos::time_s();

  for (int i = 0; i < nbjoueurglob; ++i) {
    affiche_bitmap(x[i], y[i], 0);
    ax[i] = x[i];
    ay[i] = y[i];
  }

  while (pafin != 0) race_pass();

  affiche_resultats(jdeb);
  return 0;
}

}  // namespace race
