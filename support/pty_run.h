// A program of the build run on a pseudo-terminal, as if typed at a
// terminal: keys written into it, everything it shows read back.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class PtyRun {
 public:
  // Starts `args` (program first) in `cwd` on a `cols` x `rows` terminal.
  PtyRun(const std::filesystem::path& cwd, const std::vector<std::string>& args, int cols = 100, int rows = 30);
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  bool started() const { return pid_ > 0; }

  // Reads until `text` has appeared after offset `from` of the output (true)
  // or `limit` has passed.
  bool wait_for(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10),
                std::size_t from = 0);
  // False when the keys could not all be written.
  bool type(const std::string& keys);

  // Reads to the end and returns the exit status (-1 when it did not end).
  int finish(std::chrono::milliseconds limit = std::chrono::seconds(10));
  const std::string& output() const { return output_; }

 private:
  bool read_some();

  pid_t pid_ = -1;
  int fd_ = -1;
  bool exited_ = false;
  std::string output_;
};

}  // namespace testing_support
