/*
 * Lays out race results as fixed-width text. Labels are padded to a column counted in UTF-8
 * characters and widened to fit the longest label, after a five-character place cell.
 * photo_finish_text walks standing_order, standings_text walks the standings table, and
 * side_by_side joins two such texts line by line.
 */
#include "frontend/party/results_text.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

namespace party {

namespace {

constexpr std::size_t kKeyColumn = 15;  // "Ctrl+Backspace" and a space; names widen it

// Characters rather than bytes: the keys are UTF-8.
std::size_t char_count(const std::string& text) {
  std::size_t chars = 0;
  // Counts bytes that are not continuation bytes (10xxxxxx): "é" is two bytes, one character.
  for (const char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return chars;
}

// The label padded to its column.
std::string label_cell(const std::string& label, std::size_t column) {
  const std::size_t chars = char_count(label);
  // A label as wide as the column still gets one space before the next cell.
  return label + std::string(chars < column ? column - chars : 1, ' ');
}

template <typename Rows, typename Label>
std::size_t label_column(const Rows& rows, Label label) {
  std::size_t column = kKeyColumn;
  // Longest label plus one space, never narrower than kKeyColumn.
  for (const auto& row : rows) column = std::max(column, char_count(label(row)) + 1);
  return column;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A trailing newline gives no empty last line; "a\n\nb" gives "a", "", "b".
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string place_cell(int place) {
  char text[16];
  if (place > 0) {
    // Right-aligned to three digits: place 2 gives "  2. "; non-finishers get a dash in the same
    // width.
    std::snprintf(text, sizeof text, "%3d. ", place);
  } else {
    std::snprintf(text, sizeof text, "   - ");
  }
  return text;
}

}  // namespace

std::string seconds_text(int64_t ms) {
  char text[32];
  // 2104 ms gives "2.104 s".
  std::snprintf(text, sizeof text, "%" PRId64 ".%03" PRId64 " s", ms / 1000, ms % 1000);
  return text;
}

std::string photo_finish_text(const RaceRecord& race, int race_number) {
  std::string text = "Photo finish, race " + std::to_string(race_number) + ", " + std::to_string(race.distance) +
                     (race.distance == 1 ? " hit" : " hits") + (race.escaped ? ", stopped by Esc" : "") + ":\n";
  int64_t winner_ms = 0;
  const std::size_t column = label_column(race.runners, runner_label);
  for (const int i : standing_order(race)) {
    const RunnerRecord& r = race.runners[i];
    text += place_cell(r.place) + label_cell(runner_label(r), column);
    // Standing order puts place 1 first, so winner_ms is set before any gap is taken.
    if (r.place == 1) winner_ms = *r.finish_ms;
    if (r.finish_ms) {
      text += seconds_text(*r.finish_ms);
      // Winner at 2104 ms, second at 2350 ms: "+0.246 s".
      if (r.place > 1) text += "  +" + seconds_text(*r.finish_ms - winner_ms);
    } else {
      const std::size_t hits = r.hits_ms.size();
      text += "not finished, " + std::to_string(hits) + (hits == 1 ? " hit" : " hits");
    }
    text += "\n";
  }
  return text;
}

std::string standings_text(const Standings& standings) {
  const int races = standings.races();
  std::string text = "Standings after " + std::to_string(races) + (races == 1 ? " race" : " races") + ":\n";
  int place = 0;
  const std::vector<Standing> table = standings.table();
  const std::size_t column = label_column(table, [](const Standing& s) { return s.label; });
  for (const Standing& s : table) {
    // Equal points are parted by the count-back, so places follow rows.
    text += place_cell(++place) + label_cell(s.label, column) + std::to_string(s.points) +
            (s.points == 1 ? " point" : " points") + "\n";
  }
  return text;
}

std::string side_by_side(const std::string& left, const std::string& right, std::size_t column) {
  const std::vector<std::string> left_lines = lines_of(left);
  const std::vector<std::string> right_lines = lines_of(right);
  std::string text;
  for (std::size_t i = 0; i < std::max(left_lines.size(), right_lines.size()); ++i) {
    const std::string line = i < left_lines.size() ? left_lines[i] : "";
    text += line;
    if (i < right_lines.size()) {
      const std::size_t chars = char_count(line);
      // A left line of 30 characters with column 48 gets 18 spaces; one of 47 gets 2, overrunning
      // the column.
      text += std::string(chars + 2 <= column ? column - chars : 2, ' ') + right_lines[i];
    }
    text += '\n';
  }
  return text;
}

}  // namespace party
