// Where the lobby's parts go on the picture's place: the title and the
// count along the top, the guests' cards in joining order down one column
// (two past six guests, past ten beside the join card), the notice and the keys' help along the foot, and
// the phones' join card on the right when there is one. Sizes follow the
// height: at 720 rows (a 720p television) the names are 28 pixels or more
// and 20 cards fit.
#pragma once

#include <vector>

#include "frontend/window/display_geometry.h"

namespace frontend {

struct LobbyLayout {
  double unit = 1;  // pixels per pixel of a 720-row picture
  Rect title;       // "Party" at its left, the count at its right
  int title_px = 0;
  std::vector<Rect> cards;  // one a guest, in joining order
  int name_px = 0;
  int label_px = 0;  // the key, the phone's link
  Rect join_card;    // empty without one
  Rect notice;
  Rect help;  // two lines
  int help_px = 0;
};

LobbyLayout layout_lobby(int guests, Size size, bool join_card);

}  // namespace frontend
