/*
 * Builds the phones' join card from a QR code and an address, then paints it straight into a
 * strip's pixel buffer. make_join_card cuts the address down to its host and port for the third
 * line. draw_join_card sizes the code's modules in whole pixels, centres the code and its text
 * block together, and draws each ASCII line in the PC's glyph font at the legend's scale.
 */
#include "frontend/window/join_card.h"

#include <algorithm>

#include "frontend/picture/font_8x16.h"
#include "frontend/picture/glyph.h"
#include "frontend/picture/legend.h"

namespace frontend {

namespace {
constexpr int kWhite = 15;
}

JoinCard make_join_card(const buzzers::QrCode& qr, const std::string& url, const std::string& join_code) {
  std::string host = url;
  if (const auto scheme = host.find("://"); scheme != std::string::npos) host.erase(0, scheme + 3);
  if (const auto path = host.find('/'); path != std::string::npos) host.erase(path);
  return {qr, {"Phones: scan", "or open", host, "code " + join_code}};
}

void draw_join_card(const JoinCard& card, Size size, Pixel* out) {
  if (card.qr.size <= 0 || size.w <= 0 || size.h <= 0) return;
  const int scale = legend_glyph_scale(size.h);
  const LegendCell cell{kGlyphWidth * scale, kGlyphHeight * scale};
  const int text_height = static_cast<int>(card.lines.size()) * cell.height;
  // With a 25-module code in a 300x400 strip, min(300, 200) / 25 gives 8 pixels a module and a
  // 200-pixel side; a strip too small for one pixel a module draws nothing.
  const int module = std::min(size.w, size.h / 2) / card.qr.size;
  if (module <= 0) return;
  const int side = module * card.qr.size;
  // The code, a one-cell gap and the lines are centred as one block, clamped at 0 so a tall block
  // starts at the top.
  const int top = std::max(0, (size.h - side - cell.height - text_height) / 2);
  const int left = (size.w - side) / 2;
  const Pixel light = text_colour(kWhite);
  const Pixel dark = text_colour(0);
  for (int y = 0; y < side; ++y) {
    // Writes into the caller's buffer, which must hold size.w * size.h pixels; side never exceeds
    // the width, so left is never negative.
    Pixel* row = out + static_cast<std::size_t>(top + y) * size.w + left;
    for (int x = 0; x < side; ++x) row[x] = card.qr.is_dark(x / module, y / module) ? dark : light;
  }
  // The lines in white, centred under the code.
  int y = top + side + cell.height / 2;
  for (const std::string& line : card.lines) {
    // One byte is one glyph cell, so a line's width is its length times the cell's width.
    const int first = (size.w - static_cast<int>(line.size()) * cell.width) / 2;
    for (std::size_t c = 0; c < line.size(); ++c) {
      draw_glyph(static_cast<uint8_t>(line[c]), first + static_cast<int>(c) * cell.width, y, scale, light, size.w,
                 size.h, out);
    }
    y += cell.height;
  }
}

}  // namespace frontend
