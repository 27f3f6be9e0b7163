// DOS files as the game sees them: plain names, opened in binary mode.
//
// A name opened for reading is looked for in the current directory first,
// then in the game's data directory (where its pictures and sounds are
// installed). A name opened for writing goes to the current directory only.
#pragma once

#include <cstdio>
#include <filesystem>

namespace pc {

class Files {
 public:
  void set_data_dir(std::filesystem::path dir) { data_dir_ = std::move(dir); }
  const std::filesystem::path& data_dir() const { return data_dir_; }

  // fopen's modes; null when the file cannot be opened.
  std::FILE* open(const char* name, const char* mode) const;
  // DOS's delete and rename calls: names as given, never the data
  // directory's. False when the file system refuses.
  bool remove(const char* name) const;
  bool rename(const char* from, const char* to) const;

 private:
  std::filesystem::path data_dir_;
};

}  // namespace pc
