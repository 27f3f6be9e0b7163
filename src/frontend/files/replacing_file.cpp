#include "frontend/files/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace frontend {

namespace {
std::string system_message() { return std::generic_category().message(errno); }

// "name-N.ext" beside "name.ext"; N = 1 is the name itself.
std::filesystem::path numbered(const std::filesystem::path& file, int n) {
  if (n <= 1) return file;
  std::filesystem::path name = file;
  name.replace_filename(file.stem().string() + "-" + std::to_string(n) + file.extension().string());
  return name;
}

// Puts `temp` in under the first free numbered name of `target`, never over
// a file that is there, even one another program makes at the same moment.
// The name taken, or empty with errno set.
std::filesystem::path rename_to_free_name(const std::filesystem::path& temp, const std::filesystem::path& target) {
  for (int n = 1;; ++n) {
    const std::filesystem::path name = numbered(target, n);
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return name;
    const bool try_link = errno == EINVAL || errno == ENOSYS;
#else
    const bool try_link = true;  // no exclusive rename in this C library (WebAssembly)
#endif
    // A file system without an exclusive rename: a hard link is exclusive too.
    if (try_link && link(temp.c_str(), name.c_str()) == 0) {
      unlink(temp.c_str());
      return name;
    }
    if (errno != EEXIST) return {};
  }
}

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}
}  // namespace

bool ReplacingFile::open(const std::filesystem::path& target, std::string& error, Existing existing) {
  abandon();
  existing_ = existing;
  std::error_code ec;
  // A link is followed: the file it leads to is replaced, the link stays.
  std::filesystem::path place = target;
  if (existing == Existing::kReplace && std::filesystem::is_symlink(target, ec)) {
    place = std::filesystem::weakly_canonical(target, ec);
  }
  struct stat st {};
  const bool exists = existing == Existing::kReplace && stat(place.c_str(), &st) == 0;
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
  // An earlier write failed, and the flush had nothing left to tell why.
  if (!ok && errno == 0) errno = EIO;
  std::string why = ok ? "" : system_message();
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    why = system_message();
  }
  file_ = nullptr;
  if (ok && !temp_.empty()) {
    bool placed = false;
    if (existing_ == Existing::kKeepNumber) {
      const std::filesystem::path name = rename_to_free_name(temp_, target_);
      placed = !name.empty();
      if (placed) target_ = name;
    } else {
      placed = std::rename(temp_.c_str(), target_.c_str()) == 0;
    }
    if (!placed) {
      ok = false;
      why = system_message();
    }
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
