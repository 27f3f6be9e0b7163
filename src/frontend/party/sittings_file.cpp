/*
 * Turns a finished sitting's podium into rows of the sittings CSV, appends them through the shared
 * CSV appender, and reads them back. sitting_rows stamps each podium entry with the sitting's
 * date, player count and race count, and append_sittings writes each row as six fields in header
 * order. read_sittings skips the header, the last line if it lacks a line end, and any row whose
 * fields do not parse, so a damaged file still yields its readable rows.
 */
#include "frontend/party/sittings_file.h"

#include <charconv>
#include <fstream>
#include <optional>

#include "frontend/party/csv.h"
#include "frontend/party/csv_file.h"

namespace party {

namespace {

constexpr const char* kHeader = "date,players,races,name,points,place";
constexpr std::size_t kColumns = 6;

// The whole text must be the number: "12" gives 12, while "12a", "", "-3" and values too large for
// an int give nullopt.
std::optional<int> whole_number(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::filesystem::path sittings_file_beside(const std::filesystem::path& history) {
  return history.parent_path() / "sittings.csv";
}

std::vector<SittingRow> sitting_rows(const std::vector<PodiumRow>& podium, int races, const std::string& date) {
  std::vector<SittingRow> rows;
  // Every row of one sitting carries the same player count, the podium's size.
  const int players = static_cast<int>(podium.size());
  for (const PodiumRow& p : podium) rows.push_back(SittingRow{date, players, races, p.name, p.points, p.place});
  return rows;
}

std::string append_sittings(const std::filesystem::path& file, const std::vector<SittingRow>& rows) {
  std::vector<std::string> lines;
  for (const SittingRow& r : rows) {
    // The fields must stay in kHeader's order, since read_sittings takes them by position.
    lines.push_back(csv_line({r.date, std::to_string(r.players), std::to_string(r.races), r.name,
                              std::to_string(r.points), std::to_string(r.place)}));
  }
  return append_csv_lines(file, kHeader, lines);
}

std::vector<SittingRow> read_sittings(const std::filesystem::path& file) {
  std::vector<SittingRow> rows;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // The last line with no line end may be one cut by a crash.
    if (in.eof() || line == kHeader) continue;
    const auto fields = csv_fields(line);
    // A row with the wrong column count or an empty date is left out.
    if (!fields || fields->size() != kColumns || (*fields)[0].empty()) continue;
    const auto& f = *fields;
    const auto players = whole_number(f[1]);
    const auto races = whole_number(f[2]);
    const auto points = whole_number(f[4]);
    const auto place = whole_number(f[5]);
    // A place of 0 is rejected as well as an unparsed number, so every row read has a place of at
    // least 1.
    if (!players || !races || !points || !place || *place < 1) continue;
    rows.push_back(SittingRow{f[0], *players, *races, f[3], *points, *place});
  }
  return rows;
}

}  // namespace party
