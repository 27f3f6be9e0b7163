/*
 * Lays out and draws the race legend. layout_legend works in the strip's own units, putting one
 * label per lane level with its runner and spreading labels over columns when lanes are closer
 * than a line of text. render_legend paints such a layout into a window's pixels glyph by glyph.
 * Keys are converted from UTF-8 to code page 437 for the font, and each label is cut to fit its
 * column.
 */
#include "frontend/picture/legend.h"

#include <algorithm>
#include <cmath>

#include "frontend/picture/font_8x16.h"
#include "frontend/picture/glyph.h"
#include "pc/cp437.h"

namespace frontend {

namespace {

constexpr int kKeyColour = 15;    // white
constexpr int kPlaceColour = 14;  // yellow
// legend_glyph_scale divides by this: a 959-row strip gets scale 1, a 960-row strip scale 2.
constexpr int kRowsPerGlyphScale = 480;

// UTF-8 to code page 437; what it lacks shows as "?".
std::string to_cp437(const std::string& utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<uint8_t>(utf8[i]);
    // The sequence length comes from the lead byte; a stray continuation byte or an invalid lead
    // byte is taken as one byte of its own.
    const std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 1;
    char32_t ch = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    // Only the low six bits of each continuation byte are used; a sequence cut short by the end of
    // the string uses the bytes that are there.
    for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k) ch = (ch << 6) | (utf8[i + k] & 0x3F);
    i += len;
    const auto byte = pc::unicode_to_cp437(ch);
    // Characters with no code page 437 byte, and those that map below 0x20, show as '?'.
    out += byte && *byte >= 0x20 ? static_cast<char>(*byte) : '?';
  }
  return out;
}

}  // namespace

// Lanes step by runner height minus overlap: height 16 and overlap 6 put player 3 at row 30.
int lane_top(int player, const LaneGeometry& geometry) { return (geometry.runner_height - geometry.overlap) * player; }

std::string place_text(int place) {
  const int last_two = place % 100;
  const char* suffix = "th";
  // 11, 12 and 13, and also 111 to 113 and so on, take "th": 112 gives "112th", and 22 gives
  // "22nd".
  if (last_two < 11 || last_two > 13) {
    if (place % 10 == 1) suffix = "st";
    if (place % 10 == 2) suffix = "nd";
    if (place % 10 == 3) suffix = "rd";
  }
  return std::to_string(place) + suffix;
}

LegendLayout layout_legend(const std::vector<LegendLane>& lanes, const LaneGeometry& geometry, int width, int height,
                           LegendCell cell) {
  LegendLayout layout;
  layout.cell = cell;
  const int n = static_cast<int>(lanes.size());
  // With no lanes, or a strip or cell of no size, the layout has no labels and zero columns.
  if (n == 0 || width <= 0 || height <= 0 || cell.width <= 0 || cell.height <= 0) return layout;
  // Strip units per picture row: a 400-unit strip gives 2.
  const double units_per_row = static_cast<double>(height) / kPictureRows;
  const double pitch = (geometry.runner_height - geometry.overlap) * units_per_row;
  // Enough columns that labels sharing one are a line of text apart.
  int columns = pitch > 0 ? static_cast<int>(std::ceil(cell.height / pitch - 1e-9)) : n;
  columns = std::clamp(columns, 1, n);
  layout.columns = columns;
  const int column_width = width / columns;
  const int margin = cell.width / 2;
  // These are the characters that fit after the left margin; a column too narrow for one character
  // gives 0, and its labels become empty.
  const int chars = std::max(0, (column_width - margin) / cell.width);
  for (int i = 0; i < n; ++i) {
    LegendLabel label;
    label.player = i;
    // Labels take the columns in turn, so adjacent lanes always fall in different columns when
    // there is more than one.
    label.x = (i % columns) * column_width + margin;
    const double middle = (lane_top(i, geometry) + geometry.runner_height / 2.0) * units_per_row;
    // The label is centred on its runner's middle, then clamped so that it stays inside the strip.
    label.y = std::clamp(static_cast<int>(std::lround(middle - cell.height / 2.0)), 0,
                         std::max(0, height - cell.height));
    const std::string key = to_cp437(lanes[i].key);
    label.text = key;
    if (lanes[i].place > 0) label.text += " " + place_text(lanes[i].place);
    label.text.resize(std::min<std::size_t>(label.text.size(), static_cast<std::size_t>(chars)));
    // key_length is capped at the cut text's length, so the key and place colours split within the
    // text.
    label.key_length = static_cast<int>(std::min(key.size(), label.text.size()));
    layout.labels.push_back(std::move(label));
  }
  return layout;
}

int legend_glyph_scale(int height) { return std::max(1, height / kRowsPerGlyphScale); }

void render_legend(const LegendLayout& layout, int width, int height, Pixel* out) {
  // The whole strip is filled with text colour 0 first, so labels from the previous frame are
  // gone.
  std::fill(out, out + static_cast<std::size_t>(width) * height, text_colour(0));
  // The glyph scale comes from the cell width: a 16-unit cell draws the font twice as large.
  const int scale = std::max(1, layout.cell.width / kGlyphWidth);
  for (const LegendLabel& label : layout.labels) {
    for (std::size_t c = 0; c < label.text.size(); ++c) {
      const Pixel colour = text_colour(static_cast<int>(c) < label.key_length ? kKeyColour : kPlaceColour);
      draw_glyph(static_cast<uint8_t>(label.text[c]), label.x + static_cast<int>(c) * layout.cell.width, label.y, scale,
                 colour, width, height, out);
    }
  }
}

}  // namespace frontend
