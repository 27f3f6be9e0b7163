/*
 * Appends CSV lines to a file, making its folder and header when needed and checking the file's
 * last byte to end a cut line first. Everything is sent in one write followed by fsync, and the
 * result is an error message or an empty string.
 */
#include "frontend/party/csv_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace party {

namespace {

std::string system_error(const std::string& what, const std::filesystem::path& file) {
  return "cannot " + what + " " + file.string() + ": " + std::strerror(errno);
}

bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string append_csv_lines(const std::filesystem::path& file, std::string_view header,
                             const std::vector<std::string>& lines) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return "cannot create " + file.parent_path().string() + ": " + ec.message();

  const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return system_error("open", file);
  std::string bytes;
  // With O_APPEND the writes go to the end anyway; the size only tells whether a header is needed
  // and where the last byte is.
  const off_t size = ::lseek(fd, 0, SEEK_END);
  char last = '\n';
  if (size == 0) {
    bytes = std::string(header) + "\n";
  } else if (size < 0 || ::pread(fd, &last, 1, size - 1) != 1) {
    const std::string error = system_error("read", file);
    ::close(fd);
    return error;
  }
  if (last != '\n') bytes += '\n';
  for (const std::string& line : lines) bytes += line + "\n";
  const bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  const std::string error = ok ? "" : system_error("write", file);
  // A failed close is reported only when the write had succeeded, so the first error is the one
  // returned.
  if (::close(fd) != 0 && ok) return system_error("close", file);
  return error;
}

}  // namespace party
