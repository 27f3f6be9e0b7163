#include "frontend/files/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace frontend {

namespace {
std::string system_message() { return std::generic_category().message(errno); }

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}
}  // namespace

bool ReplacingFile::open(const std::filesystem::path& target, std::string& error) {
  abandon();
  std::error_code ec;
  // A link is followed: the file it leads to is replaced, the link stays.
  std::filesystem::path place = target;
  if (std::filesystem::is_symlink(target, ec)) place = std::filesystem::weakly_canonical(target, ec);
  struct stat st {};
  const bool exists = stat(place.c_str(), &st) == 0;
  target_ = place;
  if (exists && !S_ISREG(st.st_mode)) {
    errno = 0;
    file_ = std::fopen(place.c_str(), "wb");
    if (file_ == nullptr) error = "cannot write " + target.string() + ": " + system_message();
    return file_ != nullptr;
  }
  std::string temp = place.string() + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create " + target.string() + ": " + system_message();
    return false;
  }
  fchmod(fd, exists ? (st.st_mode & 07777) : new_file_mode());
  file_ = fdopen(fd, "w+b");
  if (file_ == nullptr) {
    error = "cannot create " + target.string() + ": " + system_message();
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  temp_ = temp;
  return true;
}

bool ReplacingFile::commit(std::string& error) {
  if (file_ == nullptr) {
    error = "no file is open";
    return false;
  }
  errno = 0;
  bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  std::string why = ok ? "" : system_message();
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    why = system_message();
  }
  file_ = nullptr;
  if (ok && !temp_.empty() && std::rename(temp_.c_str(), target_.c_str()) != 0) {
    ok = false;
    why = system_message();
  }
  if (!ok) {
    error = "cannot write " + target_.string() + ": " + why;
    if (!temp_.empty()) unlink(temp_.c_str());
  }
  temp_.clear();
  return ok;
}

void ReplacingFile::abandon() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace frontend
