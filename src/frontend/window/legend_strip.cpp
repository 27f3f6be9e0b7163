#include "frontend/window/legend_strip.h"

#include "frontend/picture/font_8x16.h"

namespace frontend {

bool LegendStrip::update(const RaceView& view, Size size) {
  const bool lanes_changed = legend_.refresh(view);
  const uint64_t told = host_lines_ != nullptr ? host_lines_->version() : 0;
  if (!lanes_changed && size == size_ && told == host_lines_shown_) return false;
  host_lines_shown_ = told;
  size_ = size;
  pixels_.assign(static_cast<std::size_t>(std::max(0, size.w)) * std::max(0, size.h), text_colour(0));
  if (size.w <= 0 || size.h <= 0) return true;
  const int scale = legend_glyph_scale(size.h);
  const LegendLayout layout = layout_legend(legend_.lanes(), legend_.geometry(), size.w, size.h,
                                            {kGlyphWidth * scale, kGlyphHeight * scale});
  render_legend(layout, size.w, size.h, pixels_.data());
  if (join_card_ && legend_.lanes().empty()) draw_join_card(*join_card_, size, pixels_.data());
  if (host_lines_ != nullptr) draw_host_lines(host_lines_->lines(), size, pixels_.data());
  return true;
}

}  // namespace frontend
