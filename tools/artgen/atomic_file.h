// Writing an output file so that no reader ever sees half of it: the bytes go
// to a temporary file in the same directory, which is then renamed over the
// target in one step.
#pragma once

#include <filesystem>
#include <string>

#include "formats.h"

namespace artgen {

// False with `error` set when the file cannot be written; no temporary file
// is left behind.
bool write_file_atomically(const std::filesystem::path& target, const Bytes& bytes,
                           std::string& error);

}  // namespace artgen
