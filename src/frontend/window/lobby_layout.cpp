#include "frontend/window/lobby_layout.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

constexpr int kSingleColumnGuests = 6;
constexpr int kSingleColumnGuestsBesideCard = 10;
constexpr int kLargestCard = 84;  // rows of a 720-row picture
constexpr int kGap = 6;

int scaled(double unit, int px) { return static_cast<int>(std::lround(px * unit)); }

}  // namespace

LobbyLayout layout_lobby(int guests, Size size, bool join_card) {
  LobbyLayout l;
  if (size.w <= 0 || size.h <= 0) return l;
  const double u = size.h / 720.0;
  l.unit = u;
  const int margin = scaled(u, 24);
  l.title_px = scaled(u, 52);
  l.title = {margin, scaled(u, 12), size.w - 2 * margin, scaled(u, 64)};
  l.help_px = scaled(u, 24);
  const int help_h = scaled(u, 64);
  l.help = {margin, size.h - help_h - scaled(u, 8), size.w - 2 * margin, help_h};
  l.notice = {margin, l.help.y - scaled(u, 38), size.w - 2 * margin, scaled(u, 34)};
  const int top = l.title.y + l.title.h + scaled(u, 8);
  const int bottom = l.notice.y - scaled(u, 4);
  int cards_w = size.w - 2 * margin;
  if (join_card) {
    const int side = std::min(size.w * 3 / 10, bottom - top);
    l.join_card = {size.w - margin - side, top, side, bottom - top};
    cards_w -= side + margin;
  }
  l.name_px = scaled(u, 30);
  l.label_px = scaled(u, 22);
  if (guests <= 0) return l;
  // Beside the join card a column is narrower: it takes more before a second.
  const int columns = guests > (join_card ? kSingleColumnGuestsBesideCard : kSingleColumnGuests) ? 2 : 1;
  const int rows = (guests + columns - 1) / columns;
  const int gap = scaled(u, kGap);
  const int pitch = std::min(scaled(u, kLargestCard + kGap), (bottom - top + gap) / rows);
  const int card_h = pitch - gap;
  const int card_w = (cards_w - (columns - 1) * gap) / columns;
  // The name as large as the card's height and width allow, from 28 to 40
  // at 720 rows.
  l.name_px = std::clamp(std::min(card_h * 3 / 5, card_w / 10), scaled(u, 28), scaled(u, 40));
  l.label_px = std::clamp(card_h * 2 / 5, scaled(u, 20), scaled(u, 26));
  for (int i = 0; i < guests; ++i) {
    // Down the first column, then the second: joining order reads on.
    const int column = i / rows;
    const int row = i % rows;
    l.cards.push_back({margin + column * (card_w + gap), top + row * pitch, card_w, card_h});
  }
  return l;
}

}  // namespace frontend
