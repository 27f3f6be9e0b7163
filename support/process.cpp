/*
 * Runs a program as a child process with its standard streams tied to files in a temporary
 * directory. The input is written to a file before the fork, and the child redirects its streams
 * to the files and execs. The parent polls for the child's end and kills it after the timeout. It
 * then reads the output and error files back.
 */
#include "support/process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>
#include <iterator>
#include <stdexcept>

#include "support/temp_dir.h"

namespace testing_support {

namespace {
std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

ProcessResult run_process(const std::vector<std::string>& args, const std::filesystem::path& cwd,
                          const std::string& input, const std::vector<int>& closed, int timeout_s,
                          long file_size_limit) {
  // Files, not pipes, hold the streams: nothing can fill up and block.
  TempDir io;
  {
    // The temporary stream is closed at the end of this statement, before the fork, so the child
    // reads the whole input.
    std::ofstream(io / "in", std::ios::binary) << input;
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = open((io / "in").c_str(), O_RDONLY);
    const int out = open((io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Exit status 127 reports a child that could not open its files or change directory. _exit
    // skips the atexit work and the stdio buffers copied from the parent.
    if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (int fd : {in, out, err}) close(fd);
    // Done after the dup2 calls, so closing 0, 1 or 2 here leaves that stream closed in the
    // program.
    for (int fd : closed) close(fd);
    if (file_size_limit > 0) {
      std::signal(SIGXFSZ, SIG_IGN);  // a refused write then fails with EFBIG
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      // Only the soft limit changes; the hard limit stays as it was.
      limit.rlim_cur = static_cast<rlim_t>(file_size_limit);
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // execv does no PATH lookup, so args[0] must be a path to the program.
    execv(argv[0], argv.data());
    _exit(127);
  }
  int wstatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  // Polls every 5 ms; waitpid returns 0 while the child still runs.
  while (waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ProcessResult result;
  // A killed child did not exit normally, so a timeout gives -1, while an exec that failed shows
  // as 127.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.out = slurp(io / "out");
  result.err = slurp(io / "err");
  return result;
}

}  // namespace testing_support
