/*
 * Writes and reads one CSV line: csv_line quotes only the fields that need it, and csv_fields
 * undoes that quoting, refusing a line whose quotes do not close or that has a quote inside an
 * unquoted field.
 */
#include "frontend/party/csv.h"

#include <algorithm>

namespace party {

namespace {

bool needs_quotes(const std::string& field) {
  // An empty field is written bare, so it reads back as empty.
  if (field.empty()) return false;
  if (field.front() == ' ' || field.back() == ' ') return true;
  return field.find_first_of(",\"\r\n") != std::string::npos;
}

}  // namespace

std::string csv_line(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& f = fields[i];
    if (!needs_quotes(f)) {
      line += f;
      continue;
    }
    line += '"';
    for (const char c : f) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line;
}

std::optional<std::vector<std::string>> csv_fields(std::string_view line) {
  // A CR left by a CRLF line end is dropped before splitting.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string> fields(1);
  std::size_t i = 0;
  // The loop also runs with i equal to the size, so a line ending in a comma still yields its last
  // empty field: "a," gives "a" and "", and an empty line gives one empty field.
  while (i <= line.size()) {
    std::string& field = fields.back();
    if (i < line.size() && line[i] == '"') {
      // A quoted field runs to the quote that is not doubled, then a comma
      // or the end of the line.
      ++i;
      for (;;) {
        if (i >= line.size()) return std::nullopt;
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      if (i < line.size() && line[i] != ',') return std::nullopt;
    } else {
      const std::size_t end = std::min(line.find(',', i), line.size());
      field.assign(line.substr(i, end - i));
      if (field.find('"') != std::string::npos) return std::nullopt;
      i = end;
    }
    if (i >= line.size()) break;
    ++i;  // the comma
    fields.emplace_back();
  }
  return fields;
}

}  // namespace party
