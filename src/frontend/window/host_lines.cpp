#include "frontend/window/host_lines.h"

#include <algorithm>

#include "frontend/window/party_text.h"

namespace frontend {

namespace {

// Light red: the PC's own colour for a warning, and none of the legend's.
constexpr Pixel kLineColour = 0xFFFF5555;
constexpr Pixel kBlack = 0xFF000000;

// `text` in rows at most `width` wide, broken at spaces; a word wider than a
// row is cut to fit.
std::vector<std::string> wrap(const std::string& text, int width, const TextStyle& style) {
  std::vector<std::string> rows;
  std::string row;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    const std::string longer = row.empty() ? word : row + " " + word;
    if (text_width(longer, style) <= width) {
      row = longer;
      continue;
    }
    if (!row.empty()) rows.push_back(row);
    row = fit_text(word, width, style);
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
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

void draw_host_lines(const std::vector<std::string>& lines, Canvas& canvas, int px) {
  const Size size = canvas.size();
  const TextStyle style{px, kLineColour, false};
  const int line = line_height(px);
  const int fit = line > 0 ? size.h / 2 / line : 0;
  if (size.w <= 0 || fit <= 0) return;
  std::vector<std::string> rows;
  for (const std::string& text : lines) {
    for (std::string& row : wrap(text, size.w, style)) rows.push_back(std::move(row));
  }
  if (rows.size() > static_cast<std::size_t>(fit)) rows.erase(rows.begin(), rows.end() - fit);
  if (rows.empty()) return;
  int top = size.h - static_cast<int>(rows.size()) * line;
  // The width blanked under the lines, whatever the legend drew there.
  canvas.fill({0, top, size.w, size.h - top}, kBlack);
  for (const std::string& row : rows) {
    draw_text(canvas, row, 0, top, style);
    top += line;
  }
}

}  // namespace frontend
