// DOS files as the game sees them: plain names, opened in binary mode.
//
// Reading takes regular files only: a FIFO or a device named like one of the
// game's files would block the open or never end, and a directory holds no
// bytes; each is named to the host and passed over. The game's pictures and
// sounds (.nik, .pal, .pcx, .wav) are installed in the data directory and
// are read from there when the current directory has no usable copy; every
// other file (the setup) is the current directory's only.
//
// Writing replaces a file whole: the bytes go to a new file of a unique name
// beside it (beside the target, when the name is a symbolic link), and
// close() puts that file in its place. A file that may not be written
// (read-only) is not opened for writing, and stays as it is.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace pc {

class HostReport;

class Files {
 public:
  void set_data_dir(std::filesystem::path dir) { data_dir_ = std::move(dir); }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  // Where the files that cannot be used are named; standard error without one.
  void set_report(HostReport* report) { report_ = report; }
  // A write-protected disk: every open that would write fails (a run that
  // must leave the setup and every other file as they are).
  void set_read_only(bool on) { read_only_ = on; }

  // fopen's modes; null when the file cannot be opened.
  std::FILE* open(const char* name, const char* mode);
  // fclose; for a file opened for writing, also puts it in the place of the
  // one it replaces, once it is on the disk. EOF when anything failed: the
  // old file is then left as it was.
  int close(std::FILE* file);

  // Whether `name` is one of the game's installed pictures or sounds.
  static bool is_data_file(const std::string& name);

 private:
  enum class Found { Open, Missing, Refused };
  Found open_existing(const std::filesystem::path& path, const char* mode, const std::string& then, std::FILE** file);
  std::FILE* open_for_reading(const char* name, const char* mode);
  std::FILE* open_for_writing(const char* name, const char* mode);
  // Says `text` once per run of the machine.
  void report_once(const std::string& text);

  std::filesystem::path data_dir_;
  HostReport* report_ = nullptr;
  bool read_only_ = false;
  std::mutex mutex_;
  std::set<std::string> reported_;
  // Files open for writing: the new file, and the one it is to replace.
  struct Replacement {
    std::filesystem::path temp;
    std::filesystem::path target;
  };
  std::map<std::FILE*, Replacement> replacements_;
};

}  // namespace pc
