#include "frontend/window/host_lines.h"

#include <algorithm>

#include "frontend/picture/font_8x16.h"
#include "frontend/picture/glyph.h"
#include "pc/cp437.h"

namespace frontend {

namespace {
// Light red on the strip's black: the PC's own colour for a warning, and
// none of the legend's.
constexpr int kLineColour = 12;

// `text` in lines of `cols` characters at most, broken at spaces where it can.
std::vector<std::string> wrap(const std::string& text, std::size_t cols) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(text.size(), start + cols);
    if (end < text.size()) {
      const std::size_t space = text.rfind(' ', end);
      if (space != std::string::npos && space > start) end = space;
    }
    rows.push_back(text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  return rows;
}

// On the strip's width blanked beforehand.
void draw_row(const std::string& row, int top, Size size, Pixel* out) {
  for (std::size_t c = 0; c < row.size(); ++c) {
    draw_glyph(static_cast<uint8_t>(row[c]), static_cast<int>(c) * kGlyphWidth, top, 1, text_colour(kLineColour),
               size.w, size.h, out);
  }
}
}  // namespace

void HostLines::add(const std::string& text) {
  std::lock_guard lock(mutex_);
  lines_.push_back(text);
  if (lines_.size() > kKept) lines_.pop_front();
  ++version_;
}

std::vector<std::string> HostLines::lines() const {
  std::lock_guard lock(mutex_);
  return {lines_.begin(), lines_.end()};
}

uint64_t HostLines::version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

void draw_host_lines(const std::vector<std::string>& lines, Size size, Pixel* out) {
  const int cols = size.w / kGlyphWidth;
  const int fit = size.h / 2 / kGlyphHeight;
  if (cols <= 0 || fit <= 0) return;
  std::vector<std::string> rows;
  for (const std::string& text : lines) {
    for (std::string& row : wrap(pc::utf8_text_to_cp437(text), static_cast<std::size_t>(cols))) rows.push_back(row);
  }
  if (rows.size() > static_cast<std::size_t>(fit)) rows.erase(rows.begin(), rows.end() - fit);
  int top = size.h - static_cast<int>(rows.size()) * kGlyphHeight;
  // The strip's width blanked under the lines, whatever the legend drew there.
  std::fill(out + static_cast<std::size_t>(top) * size.w, out + static_cast<std::size_t>(size.h) * size.w,
            text_colour(0));
  for (const std::string& row : rows) {
    draw_row(row, top, size, out);
    top += kGlyphHeight;
  }
}

}  // namespace frontend
