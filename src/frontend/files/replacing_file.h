// A file the run writes for its user (a screenshot, a recording), written
// under a unique temporary name beside its place and renamed into it once
// whole: a write that fails (a full disk) leaves the file that was there as
// it was, and no part of a new one. A name that stands for a FIFO or a
// device is written directly, since it cannot be replaced.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace frontend {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile() { abandon(); }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False with `error` set when no file can be written there.
  bool open(const std::filesystem::path& target, std::string& error);
  std::FILE* get() const { return file_; }
  // Closes the file and puts it in its place. False with `error` set when it
  // could not be written whole: the old file is then untouched.
  bool commit(std::string& error);
  // Closes and removes what was written.
  void abandon();

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path target_;
  std::filesystem::path temp_;  // empty when written directly
};

}  // namespace frontend
