// A temporary directory for one test, benchmark or fuzzing process, removed
// afterwards, and a scoped change of the current directory into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // The full name of the file `name` in the directory, for the readers
  // under test that take one.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  // Both write the file `name` and hand back its full name.
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::string write_text(const std::string& name, const std::string& text) const;
  std::vector<uint8_t> read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Makes `dir` the current directory until destroyed.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace testing_support
