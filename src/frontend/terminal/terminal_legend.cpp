#include "frontend/terminal/terminal_legend.h"

#include "pc/cp437.h"

namespace frontend::terminal {

namespace {
// The strip in colours of its own, as the window's strip, never the
// terminal's default background (white on a light terminal): white and
// yellow keys on black, from the 256-colour cube, which no theme changes.
constexpr char kStrip[] = "\x1b[0;48;5;16m";
constexpr char kKeyColour[] = "\x1b[0;1;38;5;231;48;5;16m";    // white
constexpr char kPlaceColour[] = "\x1b[0;1;38;5;226;48;5;16m";  // yellow
constexpr char kPlain[] = "\x1b[0m";

std::string move_to(int row, int col) { return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H"; }
}  // namespace

std::string TerminalLegend::draw(const std::vector<LegendLane>& lanes, const LaneGeometry& geometry,
                                 const CellLayout& picture, int term_cols) {
  const int left = picture.left + picture.cols + 1;  // a column's gap after the picture
  const int width = term_cols - left;
  std::string out;
  if (width > 0 && picture.rows > 0) {
    // The strip blanked, then the labels.
    out += kStrip;
    for (int row = 0; row < picture.rows; ++row) out += move_to(picture.top + row, left) + std::string(width, ' ');
    const LegendLayout layout = layout_legend(lanes, geometry, width, picture.rows, {1, 1});
    for (const LegendLabel& label : layout.labels) {
      out += move_to(picture.top + label.y, left + label.x) + kKeyColour;
      for (std::size_t c = 0; c < label.text.size(); ++c) {
        if (static_cast<int>(c) == label.key_length) out += kPlaceColour;
        pc::append_utf8(out, pc::cp437_to_unicode(static_cast<uint8_t>(label.text[c])));
      }
    }
    out += kPlain;
  }
  if (out == shown_) return {};
  shown_ = out;
  return out;
}

}  // namespace frontend::terminal
