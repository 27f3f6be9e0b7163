/*
 * Writes a byte buffer to a path through a sibling temporary file named after the target plus
 * ".tmp" and the process id, then renames it into place; each failure returns false with `error`
 * set.
 */
#include "atomic_file.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace artgen {

bool write_file_atomically(const std::filesystem::path& target, const Bytes& bytes,
                           std::string& error) {
  std::filesystem::path temp = target;
  temp += ".tmp" + std::to_string(static_cast<long>(getpid()));
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    error = "cannot create " + temp.string();
    return false;
  }
  // Flush and close are checked as well as fwrite, since buffered bytes can fail to reach the file
  // only at those later steps.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool flushed = std::fflush(f) == 0;
  const bool closed = std::fclose(f) == 0;
  std::error_code ec;
  if (!written || !flushed || !closed) {
    error = "cannot write " + temp.string();
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    error = "cannot rename " + temp.string() + " to " + target.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace artgen
