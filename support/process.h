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
ProcessResult run_process(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                          const std::string& input = "");

}  // namespace testing_support
