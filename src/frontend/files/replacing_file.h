// A file the run writes for its user (a screenshot, a recording), written
// under a unique temporary name beside its place and renamed into it once
// whole: a write that fails (a full disk) leaves the file that was there as
// it was, and no part of a new one. A name that stands for a FIFO or a
// device is written directly, since it cannot be replaced.
//
// A file that must never take another's place (a chart named by its time,
// which other programs may be writing at the same second) is put in under
// the first free name of "name.ext", "name-2.ext", "name-3.ext" ...: it is
// created exclusively, so two writers never share one name.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace frontend {

// What becomes of a file that is already there.
enum class Existing {
  kReplace,     // replaced once the new one is whole
  kKeepNumber,  // kept: the new file takes the next free numbered name
};

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile() { abandon(); }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False with `error` set when no file can be written there.
  bool open(const std::filesystem::path& target, std::string& error, Existing existing = Existing::kReplace);
  std::FILE* get() const { return file_; }
  // Closes the file and puts it in its place. False with `error` set when it
  // could not be written whole: the old file is then untouched.
  bool commit(std::string& error);
  // Where commit() put the file (with kKeepNumber, the name it took).
  const std::filesystem::path& written() const { return target_; }
  // Closes and removes what was written.
  void abandon();

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path target_;
  std::filesystem::path temp_;  // empty when written directly
  Existing existing_ = Existing::kReplace;
};

}  // namespace frontend
