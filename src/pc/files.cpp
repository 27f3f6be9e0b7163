#include "pc/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "pc/host_report.h"

namespace pc {

namespace fs = std::filesystem;

namespace {

// The kinds of file the game installs beside the binary.
constexpr const char* kDataExtensions[] = {".nik", ".pal", ".pcx", ".wav"};
// How many symbolic links a name may lead through, as the kernel allows.
constexpr int kMostLinks = 40;

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link that leads nowhere it can end";
  return "not a regular file";
}

std::string not_regular(const fs::path& path, mode_t mode, const char* then) {
  const std::string kind = kind_of(mode);
  if (S_ISDIR(mode)) return path.string() + " is a directory, not a file; " + then;
  return path.string() + " is " + kind + ", not a regular file; " + then;
}

// The file a name leads to, through its symbolic links.
fs::path through_links(const fs::path& name) {
  fs::path path = name;
  for (int i = 0; i < kMostLinks; ++i) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) return path;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

// The owner always keeps reading and writing: a setup the game cannot read
// back is lost (and WebAssembly's C library reports a umask of 777).
mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return (0666 & ~mask) | 0600;
}

}  // namespace

bool Files::is_data_file(const std::string& name) {
  std::string ext = fs::path(name).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(std::begin(kDataExtensions), std::end(kDataExtensions),
                     [&ext](const char* e) { return ext == e; });
}

void Files::report_once(const std::string& text) {
  {
    std::lock_guard lock(mutex_);
    if (!reported_.insert(text).second) return;
  }
  if (report_ != nullptr) {
    report_->say(text);
  } else {
    std::fprintf(stderr, "martelo: %s\n", text.c_str());
  }
}

// Opened without waiting, so that a FIFO or a device cannot hold the open;
// a regular file then reads as usual.
Files::Found Files::open_existing(const fs::path& path, const char* mode, const std::string& then, std::FILE** file) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Found::Missing;
    report_once(path.string() + " cannot be read (" + std::strerror(errno) + "); " + then);
    return Found::Refused;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    report_once(not_regular(path, st.st_mode, then.c_str()));
    ::close(fd);
    return Found::Refused;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *file = fdopen(fd, mode);
  if (*file == nullptr) {
    ::close(fd);
    return Found::Refused;
  }
  return Found::Open;
}

std::FILE* Files::open_for_reading(const char* name, const char* mode) {
  // Only a plain name of a picture or sound falls back to the data
  // directory; a path the user gave stays what it says.
  const bool installed = std::strchr(name, '/') == nullptr && is_data_file(name);
  const bool fallback = installed && !data_dir_.empty();
  std::FILE* file = nullptr;
  const Found here = open_existing(name, mode, fallback ? "the data directory's copy is used" : "not read", &file);
  if (here == Found::Open || !fallback) {
    if (here == Found::Missing && installed) report_once(std::string(name) + " is not in the current directory");
    return file;
  }
  const fs::path there = data_dir_ / name;
  const Found found = open_existing(there, mode, "not read", &file);
  if (found == Found::Missing && here == Found::Missing) {
    std::error_code ec;
    report_once(std::string(name) + " is neither in the current directory (" + fs::current_path(ec).string() +
                ") nor in the data directory (" + data_dir_.string() + ")");
  }
  return file;
}

std::FILE* Files::open_for_writing(const char* name, const char* mode) {
  const fs::path target = through_links(name);
  struct stat st {};
  const bool exists = lstat(target.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) {
      report_once(not_regular(name, st.st_mode, "not written"));
      return nullptr;
    }
    // No write permission at all is DOS's read-only attribute, which holds
    // for every user.
    if ((st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) return nullptr;
  }
  std::string temp = (target.parent_path() / (target.filename().string() + ".XXXXXX")).string();
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (exists) {
    [[maybe_unused]] const int owned = fchown(fd, st.st_uid, st.st_gid);
  }
  fchmod(fd, exists ? (st.st_mode & 07777) : new_file_mode());
  std::FILE* file = fdopen(fd, mode);
  if (file == nullptr) {
    ::close(fd);
    unlink(temp.c_str());
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  replacements_[file] = Replacement{temp, target};
  return file;
}

std::FILE* Files::open(const char* name, const char* mode) {
  if (name == nullptr || mode == nullptr || name[0] == '\0') return nullptr;
  const bool reads_only = mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
  if (read_only_ && !reads_only) return nullptr;
  if (mode[0] == 'w' && std::strchr(mode, '+') == nullptr) return open_for_writing(name, mode);
  if (reads_only) return open_for_reading(name, mode);
  return std::fopen(name, mode);
}

int Files::close(std::FILE* file) {
  if (file == nullptr) return EOF;
  Replacement replacement;
  {
    std::lock_guard lock(mutex_);
    const auto it = replacements_.find(file);
    if (it == replacements_.end()) return std::fclose(file);
    replacement = it->second;
    replacements_.erase(it);
  }
  // On the disk before it takes the old file's place: after a power cut the
  // file is the old one or the new one, never a part of one.
  bool ok = std::fflush(file) == 0 && std::ferror(file) == 0 && fsync(fileno(file)) == 0;
  ok = std::fclose(file) == 0 && ok;
  ok = ok && std::rename(replacement.temp.c_str(), replacement.target.c_str()) == 0;
  if (!ok) unlink(replacement.temp.c_str());
  return ok ? 0 : EOF;
}

}  // namespace pc
