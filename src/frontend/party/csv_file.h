// Appending to a CSV file that must survive a crash: the races' history,
// the sittings' standings.
//
// The file and its folder are made when missing, the header first. A line
// cut by a crash is left alone and ended, so the reader can skip it; the
// new lines go in one write and are forced to the disk, so they arrive
// together or, after a crash, in part at the end only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace party {

// Appends `lines` (each without its line end). Returns an error message,
// empty on success.
std::string append_csv_lines(const std::filesystem::path& file, std::string_view header,
                             const std::vector<std::string>& lines);

}  // namespace party
