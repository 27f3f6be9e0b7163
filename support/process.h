// Runs a program of the build as a user would, and collects what it says.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs `args` (program first) in `cwd`, with `input` on its standard input.
// The descriptors in `closed` (of 0, 1, 2) are closed instead. A program
// still running after `timeout_s` seconds is killed (status -1). A
// `file_size_limit` other than 0 stands in for a full disk: the program's
// writes past that many bytes of a file fail.
ProcessResult run_process(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                          const std::string& input = "", const std::vector<int>& closed = {},
                          int timeout_s = 60, long file_size_limit = 0);

}  // namespace testing_support
