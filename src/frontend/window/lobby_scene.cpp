// The lobby over the (empty) game picture: who has joined, in their
// colours and numbers, and what the keys do.
#include <algorithm>
#include <string>

#include "frontend/window/lobby_layout.h"
#include "frontend/window/party_scenes.h"
#include "frontend/window/party_text.h"

namespace frontend {

namespace {

constexpr Pixel kBackdrop = 0xF0101826;  // the picture behind stays a shade
constexpr Pixel kCard = 0xFF222C40;
constexpr Pixel kChosenCard = 0xFF34405C;
constexpr Pixel kChosenFrame = 0xFFFFD23F;
constexpr Pixel kWhite = 0xFFFFFFFF;
constexpr Pixel kSoft = 0xFFB8C2D6;
constexpr Pixel kYellow = 0xFFFFD23F;
constexpr Pixel kAmber = 0xFFFFA040;
constexpr Pixel kAway = 0xFFFF8080;

int scaled(double unit, int px) { return std::max(1, static_cast<int>(px * unit + 0.5)); }

// What the card says of the player's key or phone.
struct Label {
  std::string text;
  Pixel colour;
};

Label key_label(const PartyPlayer& p) {
  switch (p.origin) {
    case PlayerOrigin::Phone:
      return p.phone == PhoneLink::Away ? Label{"phone: away", kAway} : Label{"phone", kSoft};
    case PlayerOrigin::Pad:
      return {"pad " + p.key_label, kSoft};
    case PlayerOrigin::Keyboard:
      break;
  }
  return {"key " + p.key_label, kSoft};
}

void centre_text(Canvas& canvas, const std::string& text, const Rect& box, const TextStyle& style) {
  const int w = text_width(text, style);
  draw_text(canvas, text, box.x + (box.w - w) / 2, box.y + (box.h - line_height(style.px)) / 2, style);
}

void draw_card(Canvas& canvas, const PartyView& party, int index, const Rect& r, const LobbyLayout& l) {
  const PartyPlayer& p = party.players[static_cast<std::size_t>(index)];
  const bool chosen = party.selected == index;
  canvas.fill(r, chosen ? kChosenCard : kCard);
  // The colour's swatch with the number on it: colour is never the only cue.
  const Rect swatch{r.x, r.y, r.h, r.h};
  canvas.fill(swatch, argb(p.rgb));
  centre_text(canvas, std::to_string(p.number), swatch, {r.h * 11 / 20, ink_on(p.rgb), true});
  const int pad = scaled(l.unit, 12);
  const int text_x = swatch.x + swatch.w + pad;
  const Label label = key_label(p);
  const TextStyle label_style{l.label_px, label.colour, false};
  const std::string label_text = fit_text(label.text, r.w / 3, label_style);
  const int label_w = text_width(label_text, label_style);
  draw_text(canvas, label_text, r.x + r.w - pad - label_w, r.y + (r.h - line_height(l.label_px)) / 2, label_style);
  const int name_room = r.x + r.w - pad - label_w - pad - text_x;
  const TextStyle name_style{l.name_px, kWhite, true};
  const int name_y = r.y + (r.h - line_height(l.name_px)) / 2;
  if (chosen && party.editing) {
    // The name being typed, its end kept in sight, and the caret after it.
    const int caret_w = scaled(l.unit, 3);
    std::string typed = *party.editing;
    while (!typed.empty() && text_width(typed, name_style) > name_room - 2 * caret_w) {
      std::size_t cut = 1;
      while (cut < typed.size() && (static_cast<uint8_t>(typed[cut]) & 0xC0) == 0x80) ++cut;
      typed.erase(0, cut);
    }
    draw_text(canvas, typed, text_x, name_y, name_style);
    const int caret_x = text_x + text_width(typed, name_style) + caret_w;
    canvas.fill({caret_x, r.y + r.h / 6, caret_w, r.h * 2 / 3}, kYellow);
  } else {
    draw_text(canvas, fit_text(p.name, name_room, name_style), text_x, name_y, name_style);
  }
  if (chosen) canvas.outline(r, scaled(l.unit, 4), kChosenFrame);
}

// The join card's own drawing (the PC's font on black) on a patch, copied
// opaque onto the canvas.
void draw_join(Canvas& canvas, const JoinCard& card, const Rect& r) {
  constexpr Pixel kUntouched = 0xFF000001;  // no colour draw_join_card writes
  std::vector<Pixel> patch(static_cast<std::size_t>(r.w) * r.h, kUntouched);
  draw_join_card(card, {r.w, r.h}, patch.data());
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      const Pixel p = patch[static_cast<std::size_t>(y) * r.w + x];
      if (p != kUntouched) canvas.blend(r.x + x, r.y + y, p | 0xFF000000);
    }
  }
}

}  // namespace

bool draw_lobby(const PartyView& party, const JoinCard* join_card, Canvas& canvas) {
  const Size size = canvas.size();
  const int guests = static_cast<int>(party.players.size());
  const LobbyLayout l = layout_lobby(guests, size, join_card != nullptr);
  canvas.fill({0, 0, size.w, size.h}, kBackdrop);

  draw_text(canvas, "Party", l.title.x, l.title.y, {l.title_px, kWhite, true});
  const std::string count = guests == 1 ? "1 player" : std::to_string(guests) + " players";
  const TextStyle count_style{l.title_px, kYellow, true};
  draw_text(canvas, count, l.title.x + l.title.w - text_width(count, count_style), l.title.y, count_style);

  for (int i = 0; i < guests; ++i) draw_card(canvas, party, i, l.cards[static_cast<std::size_t>(i)], l);
  if (guests == 0) {
    const int room_w = l.join_card.w > 0 ? l.join_card.x - l.title.x : l.title.w;
    centre_text(canvas, "Press your key to join",
                {l.title.x, l.title.y + l.title.h, room_w, l.notice.y - l.title.y - l.title.h},
                {l.name_px * 3 / 2, kSoft, true});
  }
  if (join_card != nullptr && l.join_card.w > 0) draw_join(canvas, *join_card, l.join_card);

  if (!party.notice.empty()) {
    const TextStyle style{l.help_px, kAmber, true};
    draw_text(canvas, fit_text(party.notice, l.notice.w, style), l.notice.x, l.notice.y, style);
  }
  const TextStyle help{l.help_px, kSoft, false};
  const int line = l.help.h / 2;
  draw_text(canvas, fit_text("Press your key to join \u2014 again to leave", l.help.w, help), l.help.x, l.help.y, help);
  draw_text(canvas, fit_text("Enter starts \u00b7 Tab/F2 rename \u00b7 Esc quits", l.help.w, help), l.help.x,
            l.help.y + line, help);
  return true;
}

}  // namespace frontend
