/*
 * Turns the race legend's lanes and the party's players into labels, places one level with each
 * runner, and paints the strip into an opaque pixel buffer. LegendStrip::update refreshes the
 * legend and compares the new labels, the lobby flag, the size and the host lines' version with
 * what it last drew, repainting only on a change. With lanes it draws each label in its layout
 * rectangle. Without them it shows the join card (outside the lobby) and the host's messages. The
 * finished canvas is copied into pixels_, which pixels() returns.
 */
#include "frontend/window/legend_strip.h"

#include <algorithm>
#include <cmath>

#include "frontend/party/player_palette.h"
#include "frontend/window/canvas.h"
#include "frontend/window/party_text.h"

namespace frontend {

namespace {

constexpr Pixel kBlack = 0xFF000000;
constexpr Pixel kWhite = 0xFFFFFFFF;
constexpr Pixel kYellow = 0xFFFFD23F;
// A label's height at 720 rows: at least, and at most.
constexpr int kSmallest = 20;
constexpr int kLargest = 48;
// The host's messages: a line 1/40 of the strip's height, 12 pixels at least.
constexpr int kSmallestLine = 12;

// Draws one label in `r`: a square swatch of the lane's colour with its number, the place in
// yellow flush right once set, and the name in the room left between them.
void draw_label(Canvas& canvas, const StripLabel& label, const Rect& r) {
  const Rect swatch{r.x, r.y, r.h, r.h};
  canvas.fill(swatch, argb(label.rgb));
  // The number is 5/8 of the label's height: 25 pixels on a 40-pixel label.
  const TextStyle number{r.h * 5 / 8, ink_on(label.rgb), true};
  const std::string digits = std::to_string(label.number);
  draw_text(canvas, digits, swatch.x + (swatch.w - text_width(digits, number)) / 2,
            swatch.y + (swatch.h - line_height(number.px)) / 2, number);
  // The padding is a fifth of the height, at least 2 pixels; the name is three quarters of the
  // height, at least 8.
  const int pad = std::max(2, r.h / 5);
  const TextStyle who{std::max(8, r.h * 3 / 4), kWhite, true};
  const int text_y = r.y + (r.h - line_height(who.px)) / 2;
  // The place takes its room from the right edge first, so the name gets only what remains.
  int right = r.x + r.w - pad;
  if (label.place > 0) {
    const TextStyle place{who.px, kYellow, true};
    const std::string text = place_text(label.place);
    right -= text_width(text, place);
    draw_text(canvas, text, right, text_y, place);
    right -= pad;
  }
  const int left = swatch.x + swatch.w + pad;
  // With no room left, the swatch and place stay and the name is not drawn.
  if (right <= left) return;
  // A long name gets a smaller size, down to two thirds, before it is cut.
  TextStyle fitted = who;
  while (text_width(label.who, fitted) > right - left && fitted.px * 3 > who.px * 2) fitted.px -= 1;
  // Recentred for the shrunk size so the name stays level with the swatch; fit_text then cuts
  // whatever still overflows at two thirds.
  const int fitted_y = r.y + (r.h - line_height(fitted.px)) / 2;
  draw_text(canvas, fit_text(label.who, right - left, fitted), left, fitted_y, fitted);
}

}  // namespace

std::vector<StripLabel> strip_labels(const std::vector<LegendLane>& lanes, const PartyView& party) {
  std::vector<StripLabel> labels;
  // The party's names are used only when it has exactly one player per lane; otherwise every label
  // falls back to the lane's colour and key.
  const bool named = party.party && party.players.size() == lanes.size();
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    StripLabel label;
    label.place = lanes[i].place;
    if (named) {
      const PartyPlayer& p = party.players[i];
      label.rgb = p.rgb;
      label.number = p.number;
      label.who = p.name;
    } else {
      // The palette colour by lane index, numbers counted from 1.
      label.rgb = party::palette_rgb(static_cast<int>(i));
      label.number = static_cast<int>(i) + 1;
      label.who = lanes[i].key;
    }
    labels.push_back(std::move(label));
  }
  return labels;
}

StripLayout layout_strip(int lanes, const LaneGeometry& geometry, Size size) {
  StripLayout layout;
  if (lanes <= 0 || size.w <= 0 || size.h <= 0) return layout;
  // unit scales the 720-row bounds: at 1080 rows a label is 30 to 72 pixels high.
  const double unit = size.h / 720.0;
  const double per_row = static_cast<double>(size.h) / kPictureRows;
  // pitch is the runner's height less the overlap, converted from picture rows to strip pixels.
  const double pitch = (geometry.runner_height - geometry.overlap) * per_row;
  const int smallest = static_cast<int>(std::lround(kSmallest * unit));
  const int largest = static_cast<int>(std::lround(kLargest * unit));
  layout.height = std::clamp(static_cast<int>(pitch * 0.9), smallest, largest);
  // Enough columns that labels sharing one do not overlap.
  layout.columns = pitch > 0 ? std::clamp(static_cast<int>(std::ceil(layout.height / pitch - 1e-9)), 1, lanes) : lanes;
  // Labels 30 pixels high on runners 12 apart give ceil(2.5) = 3 columns, so lanes 0, 3 and 6
  // share the first; the 1e-9 keeps an exact 2.0 from rounding up to 3.
  const int column_width = size.w / layout.columns;
  const int margin = std::max(1, layout.height / 6);
  for (int i = 0; i < lanes; ++i) {
    // The runner's middle in strip pixels; the label is centred on it, then clamped to lie wholly
    // inside the strip.
    const double middle = (lane_top(i, geometry) + geometry.runner_height / 2.0) * per_row;
    const int y = std::clamp(static_cast<int>(std::lround(middle - layout.height / 2.0)), 0,
                             std::max(0, size.h - layout.height));
    layout.labels.push_back(
        {(i % layout.columns) * column_width + margin, y, column_width - 2 * margin, layout.height});
  }
  return layout;
}

// Host lines count as a change only while there are no labels, since a race's lanes leave them
// undrawn.
bool LegendStrip::update(const RaceView& view, const PartyView& party, Size size) {
  legend_.refresh(view);
  std::vector<StripLabel> labels = strip_labels(legend_.lanes(), party);
  const bool lobby = party.stage == PartyStage::Lobby;
  const bool labels_changed = labels != labels_ || lobby != lobby_;
  lobby_ = lobby;
  const uint64_t told = host_lines_ != nullptr ? host_lines_->version() : 0;
  if (!labels_changed && size == size_ && (told == host_lines_shown_ || !labels_.empty())) return false;
  labels_ = std::move(labels);
  host_lines_shown_ = told;
  size_ = size;
  // Resized and cleared even for an empty size, so pixels() always points at size.w * size.h
  // entries.
  pixels_.assign(static_cast<std::size_t>(std::max(0, size.w)) * std::max(0, size.h), text_colour(0));
  if (size.w <= 0 || size.h <= 0) return true;
  Canvas canvas(size);
  canvas.fill({0, 0, size.w, size.h}, kBlack);
  if (!labels_.empty()) {
    const StripLayout layout = layout_strip(static_cast<int>(labels_.size()), legend_.geometry(), size);
    for (std::size_t i = 0; i < labels_.size(); ++i) draw_label(canvas, labels_[i], layout.labels[i]);
    // During a race the lanes fill the strip: the host's messages wait for
    // its end rather than hide the lower lanes.
  } else {
    // The lobby shows the join card large on the picture's place.
    if (join_card_ && !lobby) {
      // The card draws into pixels_ rather than the canvas, so the canvas is loaded from it
      // afterwards and the host lines then land on top of the card.
      draw_join_card(*join_card_, size, pixels_.data());
      canvas.load(pixels_.data());
    }
    // The line height follows the strip: 18 pixels at 720 rows, never under 12.
    if (host_lines_ != nullptr) draw_host_lines(host_lines_->lines(), canvas, std::max(kSmallestLine, size.h / 40));
  }
  // Opaque: the strip's texture takes the colour and leaves the alpha.
  std::copy(canvas.pixels(), canvas.pixels() + pixels_.size(), pixels_.begin());
  return true;
}

}  // namespace frontend
