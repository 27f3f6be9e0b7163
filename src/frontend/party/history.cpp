#include "frontend/party/history.h"

#include <charconv>
#include <cstdlib>
#include <fstream>

#include "frontend/party/csv.h"
#include "frontend/party/csv_file.h"

namespace party {

namespace {

constexpr const char* kHeader = "date,race,distance,players,key,place,finish_ms,hits,name,colour";
constexpr std::size_t kColumns = 10;
// Files begun before names came: their rows have no name and colour.
constexpr const char* kHeaderBeforeNames = "date,race,distance,players,key,place,finish_ms,hits";
constexpr std::size_t kColumnsBeforeNames = 8;

// Empty, or "#RRGGBB": a colour cut short by a crash is no colour.
bool colour_field(const std::string& text) {
  if (text.empty()) return true;
  if (text.size() != 7 || text[0] != '#') return false;
  return text.find_first_not_of("0123456789ABCDEFabcdef", 1) == std::string::npos;
}

template <typename T>
std::optional<T> whole_number(const std::string& text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// False for a line that is not a whole row. Rows without names are whole
// only where they can be: in a file begun before names came, before its
// first row with them (after it, such a row is one with its end cut).
// Returns the row's columns, 0 for no row.
std::size_t parse_row(const std::string& line, bool rows_before_names, HistoryRow& row) {
  const auto fields = csv_fields(line);
  if (!fields || (*fields)[0].empty() || (*fields)[4].empty()) return 0;
  if (fields->size() != kColumns && !(rows_before_names && fields->size() == kColumnsBeforeNames)) return 0;
  if (fields->size() == kColumns && !colour_field((*fields)[9])) return 0;
  const auto& f = *fields;
  row.date = f[0];
  row.key = f[4];
  const auto race = whole_number<int>(f[1]);
  const auto distance = whole_number<int>(f[2]);
  const auto players = whole_number<int>(f[3]);
  const auto hits = whole_number<int>(f[7]);
  if (!race || !distance || !players || !hits) return 0;
  row.race = *race;
  row.distance = *distance;
  row.players = *players;
  row.hits = *hits;
  // A finisher has both a place and a time; a runner who did not finish, neither.
  if (f[5].empty() != f[6].empty()) return 0;
  if (!f[5].empty()) {
    const auto place = whole_number<int>(f[5]);
    const auto finish = whole_number<int64_t>(f[6]);
    if (!place || *place < 1 || !finish) return 0;
    row.place = *place;
    row.finish_ms = *finish;
  }
  if (f.size() == kColumns) row.name = f[8], row.colour = f[9];
  return f.size();
}

std::string row_line(const HistoryRow& row) {
  return csv_line({row.date, std::to_string(row.race), std::to_string(row.distance), std::to_string(row.players),
                   row.key, row.place > 0 ? std::to_string(row.place) : "",
                   row.finish_ms ? std::to_string(*row.finish_ms) : "", std::to_string(row.hits), row.name,
                   row.colour});
}

}  // namespace

std::filesystem::path default_history_file() {
  std::filesystem::path data;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
    data = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    data = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return data / "martelo" / "races.csv";
}

std::string local_date_time(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::vector<HistoryRow> history_rows(const RaceRecord& race, int race_number, const std::string& date) {
  std::vector<HistoryRow> rows;
  const int players = static_cast<int>(race.runners.size());
  for (const RunnerRecord& r : race.runners) {
    rows.push_back(HistoryRow{date, race_number, race.distance, players, r.key, r.place, r.finish_ms,
                              static_cast<int>(r.hits_ms.size()), r.name, r.colour ? hex(*r.colour) : ""});
  }
  return rows;
}

std::string append_history(const std::filesystem::path& file, const std::vector<HistoryRow>& rows) {
  std::vector<std::string> lines;
  for (const HistoryRow& row : rows) lines.push_back(row_line(row));
  return append_csv_lines(file, kHeader, lines);
}

std::string history_text(const std::vector<HistoryRow>& rows) {
  std::string text = std::string(kHeader) + "\n";
  for (const HistoryRow& row : rows) text += row_line(row) + "\n";
  return text;
}

std::vector<HistoryRow> read_history(const std::filesystem::path& file) {
  std::vector<HistoryRow> rows;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  bool first = true;
  bool rows_before_names = false;
  while (std::getline(in, line)) {
    // The last line with no line end may be one still being written, or cut.
    if (in.eof()) break;
    if (first) {
      first = false;
      // A file with no header is read as leniently as an old one.
      rows_before_names = line != kHeader;
      if (line == kHeader || line == kHeaderBeforeNames) continue;
    }
    HistoryRow row;
    const std::size_t columns = parse_row(line, rows_before_names, row);
    if (columns == 0) continue;
    if (columns == kColumns) rows_before_names = false;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace party
