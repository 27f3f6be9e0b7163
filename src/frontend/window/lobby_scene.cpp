// The lobby over the (empty) game picture: who has joined, in their
// colours and numbers, and what the keys do.
#include <algorithm>
#include <string>

#include "frontend/window/lobby_layout.h"
#include "frontend/window/party_scenes.h"
#include "frontend/window/party_text.h"

namespace frontend {

namespace {

// Every colour has 0xFF in its top byte, so all are opaque.
constexpr Pixel kBackdrop = 0xFF101826;
constexpr Pixel kCard = 0xFF222C40;
constexpr Pixel kChosenCard = 0xFF34405C;
constexpr Pixel kChosenFrame = 0xFFFFD23F;
constexpr Pixel kWhite = 0xFFFFFFFF;
constexpr Pixel kSoft = 0xFFB8C2D6;
constexpr Pixel kYellow = 0xFFFFD23F;
constexpr Pixel kAmber = 0xFFFFA040;
constexpr Pixel kAway = 0xFFFF8080;

// Rounds to nearest and never gives less than 1, so pads, carets and frames stay visible on a
// small window.
int scaled(double unit, int px) { return std::max(1, static_cast<int>(px * unit + 0.5)); }

// What the card says of the player's key or phone.
struct Label {
  std::string text;
  Pixel colour;
};

// A phone shows only its link, "away" in light red; a pad or keyboard shows its key label, and any
// other origin falls through to the keyboard's form.
Label key_label(const PartyPlayer& p) {
  switch (p.origin) {
    case PlayerOrigin::Phone:
      return p.phone == PhoneLink::Away ? Label{"phone: away", kAway} : Label{"phone: connected", kSoft};
    case PlayerOrigin::Pad:
      return {"pad " + p.key_label, kSoft};
    case PlayerOrigin::Keyboard:
      break;
  }
  return {"key " + p.key_label, kSoft};
}

// Centres `text` both ways in `box` by its measured width and the style's line height.
void centre_text(Canvas& canvas, const std::string& text, const Rect& box, const TextStyle& style) {
  const int w = text_width(text, style);
  draw_text(canvas, text, box.x + (box.w - w) / 2, box.y + (box.h - line_height(style.px)) / 2, style);
}

// The chosen card is lighter and framed in yellow; while it is being renamed, the typed text
// replaces the name.
void draw_card(Canvas& canvas, const PartyView& party, int index, const Rect& r, const LobbyLayout& l) {
  const PartyPlayer& p = party.players[static_cast<std::size_t>(index)];
  const bool chosen = party.selected == index;
  canvas.fill(r, chosen ? kChosenCard : kCard);
  // The colour's swatch with the number on it: colour is never the only cue.
  const Rect swatch{r.x, r.y, r.h, r.h};
  canvas.fill(swatch, argb(p.rgb));
  // The number is 11/20 of the card's height, in the ink that ink_on picks for the colour.
  centre_text(canvas, std::to_string(p.number), swatch, {r.h * 11 / 20, ink_on(p.rgb), true});
  const int pad = scaled(l.unit, 12);
  const int text_x = swatch.x + swatch.w + pad;
  const Label label = key_label(p);
  const TextStyle label_style{l.label_px, label.colour, false};
  const TextStyle name_style{l.name_px, kWhite, true};
  const int name_line = line_height(l.name_px);
  const int label_line = line_height(l.label_px);
  const std::string& name = chosen && party.editing ? *party.editing : p.name;
  // The key's label is cut to a third of the card's width, so a long one cannot crowd out the
  // name.
  const std::string label_text = fit_text(label.text, r.w / 3, label_style);
  const int label_w = text_width(label_text, label_style);
  // The key beside the name; under it when the name would not fit there and
  // the card has the height.
  const bool beside = text_width(name, name_style) <= r.x + r.w - pad - label_w - pad - text_x ||
                      name_line + label_line > r.h;
  // beside also wins when name and label together are taller than the card, even if the name must
  // then be cut; beside takes the label's width and a pad back out of the name's room.
  int name_room = r.x + r.w - pad - text_x;
  // By default the name and the label under it are centred as a pair.
  int name_y = r.y + (r.h - name_line - label_line) / 2;
  if (beside) {
    draw_text(canvas, label_text, r.x + r.w - pad - label_w, r.y + (r.h - label_line) / 2, label_style);
    name_room -= label_w + pad;
    name_y = r.y + (r.h - name_line) / 2;
  } else {
    // Under the name, the label may use the whole room, so it is fitted again to that width.
    draw_text(canvas, fit_text(label.text, name_room, label_style), text_x, name_y + name_line, label_style);
  }
  if (chosen && party.editing) {
    // The name being typed, its end kept in sight, and the caret after it.
    const int caret_w = scaled(l.unit, 3);
    std::string typed = *party.editing;
    // Two caret widths are kept free: one as the gap, one for the caret itself.
    while (!typed.empty() && text_width(typed, name_style) > name_room - 2 * caret_w) {
      // Removes the first byte and any UTF-8 continuation bytes (10xxxxxx) after it, so a two-byte
      // "é" goes whole and the text never starts mid-character.
      std::size_t cut = 1;
      while (cut < typed.size() && (static_cast<uint8_t>(typed[cut]) & 0xC0) == 0x80) ++cut;
      typed.erase(0, cut);
    }
    draw_text(canvas, typed, text_x, name_y, name_style);
    const int caret_x = text_x + text_width(typed, name_style) + caret_w;
    canvas.fill({caret_x, name_y + name_line / 8, caret_w, name_line * 3 / 4}, kYellow);
  } else {
    draw_text(canvas, fit_text(name, name_room, name_style), text_x, name_y, name_style);
  }
  // Drawn last so the frame lies over the swatch and the text.
  if (chosen) canvas.outline(r, scaled(l.unit, 4), kChosenFrame);
}

// The phones' join card: the QR code (light modules white) as large as fits above its lines, the lines in the party's
// words under it.
void draw_join(Canvas& canvas, const JoinCard& card, const Rect& r, const LobbyLayout& l) {
  // A 240x400 box with four 30-pixel lines leaves 400 - 120 - 15 = 265, so min(240, 265) / 29
  // modules gives 8-pixel modules and a 232-pixel side.
  if (card.qr.size <= 0) return;
  const TextStyle style{l.label_px, kSoft, false};
  const int line = line_height(style.px);
  const int text_h = static_cast<int>(card.lines.size()) * line;
  const int modules = card.qr.size;  // its quiet zone included
  const int module = std::min(r.w, r.h - text_h - line / 2) / modules;
  if (module <= 0) return;
  const int side = module * modules;
  const int left = r.x + (r.w - side) / 2;
  const int top = r.y + std::max(0, (r.h - side - line / 2 - text_h) / 2);
  // The white square covers the light modules and the quiet zone; only the dark modules are then
  // painted black.
  canvas.fill({left, top, side, side}, kWhite);
  for (int y = 0; y < card.qr.size; ++y) {
    for (int x = 0; x < card.qr.size; ++x) {
      if (card.qr.is_dark(x, y)) canvas.fill({left + x * module, top + y * module, module, module}, 0xFF000000);
    }
  }
  int y = top + side + line / 2;
  for (const std::string& text : card.lines) {
    // Each line is cut to the box's width before centring.
    const std::string shown = fit_text(text, r.w, style);
    draw_text(canvas, shown, r.x + (r.w - text_width(shown, style)) / 2, y, style);
    y += line;
  }
}

}  // namespace

// Paints the whole lobby over the canvas and always returns true.
bool draw_lobby(const PartyView& party, const JoinCard* join_card, Canvas& canvas) {
  const Size size = canvas.size();
  const int guests = static_cast<int>(party.players.size());
  const LobbyLayout l = layout_lobby(guests, size, join_card != nullptr);
  canvas.fill({0, 0, size.w, size.h}, kBackdrop);

  draw_text(canvas, "Party", l.title.x, l.title.y, {l.title_px, kWhite, true});
  // "1 player" in the singular, otherwise the count with "players", zero included.
  const std::string count = guests == 1 ? "1 player" : std::to_string(guests) + " players";
  const TextStyle count_style{l.title_px, kYellow, true};
  draw_text(canvas, count, l.title.x + l.title.w - text_width(count, count_style), l.title.y, count_style);

  // layout_lobby builds exactly one card rectangle per guest for this same count.
  for (int i = 0; i < guests; ++i) draw_card(canvas, party, i, l.cards[static_cast<std::size_t>(i)], l);
  if (guests == 0) {
    // With no guests, the prompt is centred between the title and the notice, kept left of the
    // join card when there is one.
    const int room_w = l.join_card.w > 0 ? l.join_card.x - l.title.x : l.title.w;
    centre_text(canvas, "Press your key to join",
                {l.title.x, l.title.y + l.title.h, room_w, l.notice.y - l.title.y - l.title.h},
                {l.name_px * 3 / 2, kSoft, true});
  }
  // Skipped when the layout left the join card no width.
  if (join_card != nullptr && l.join_card.w > 0) draw_join(canvas, *join_card, l.join_card, l);

  if (!party.notice.empty()) {
    const TextStyle style{l.help_px, kAmber, true};
    draw_text(canvas, fit_text(party.notice, l.notice.w, style), l.notice.x, l.notice.y, style);
  }
  const TextStyle help{l.help_px, kSoft, false};
  // The help's two lines each take half of its height.
  const int line = l.help.h / 2;
  draw_text(canvas, fit_text("Press your key to join \u2014 again to leave", l.help.w, help), l.help.x, l.help.y, help);
  draw_text(canvas, fit_text("Enter starts \u00b7 Tab/F2 rename \u00b7 Esc quits", l.help.w, help), l.help.x,
            l.help.y + line, help);
  return true;
}

}  // namespace frontend
