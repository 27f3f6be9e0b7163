// One line of comma-separated values (RFC 4180 quoting, one record a line:
// the fields written here never hold a line break).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace party {

// The fields joined by commas; a field with a comma, a quote, a line break
// or a space at either end is quoted, its quotes doubled. No line end.
std::string csv_line(const std::vector<std::string>& fields);

// The fields of one line (without its line end); nothing when the quoting
// is broken, as in a line cut short.
std::optional<std::vector<std::string>> csv_fields(std::string_view line);

}  // namespace party
