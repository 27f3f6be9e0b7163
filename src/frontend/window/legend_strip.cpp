#include "frontend/window/legend_strip.h"

#include "frontend/picture/font_8x16.h"

namespace frontend {

bool LegendStrip::update(const RaceView& view, Size size) {
  const bool lanes_changed = legend_.refresh(view);
  if (!lanes_changed && size == size_) return false;
  size_ = size;
  pixels_.assign(static_cast<std::size_t>(std::max(0, size.w)) * std::max(0, size.h), text_colour(0));
  if (size.w <= 0 || size.h <= 0) return true;
  const int scale = legend_glyph_scale(size.h);
  const LegendLayout layout =
      layout_legend(legend_.lanes(), legend_.geometry(), size.w, size.h, {kGlyphWidth * scale, kGlyphHeight * scale});
  render_legend(layout, size.w, size.h, pixels_.data());
  if (join_card_ && legend_.lanes().empty()) draw_join_card(*join_card_, size, pixels_.data());
  return true;
}

}  // namespace frontend
