#include "pc/files.h"

#include <cstring>

namespace pc {

std::FILE* Files::open(const char* name, const char* mode) const {
  if (name == nullptr || mode == nullptr) return nullptr;
  std::FILE* f = std::fopen(name, mode);
  const bool read_only = std::strchr(mode, 'r') != nullptr && std::strchr(mode, '+') == nullptr;
  // Only a plain file name falls back to the data directory; a path the
  // user gave stays what it says.
  const bool plain_name = std::strchr(name, '/') == nullptr;
  if (f == nullptr && read_only && plain_name && !data_dir_.empty()) {
    f = std::fopen((data_dir_ / name).c_str(), mode);
  }
  return f;
}

bool Files::remove(const char* name) const { return name != nullptr && std::remove(name) == 0; }

bool Files::rename(const char* from, const char* to) const {
  return from != nullptr && to != nullptr && std::rename(from, to) == 0;
}

}  // namespace pc
