/*
 * Runs a program on a pseudo-terminal. The constructor starts it with forkpty, type writes keys to
 * the master side, and wait_for and finish read what it shows into output_. They read through
 * read_some, which waits at most 50 ms each time. exited_ records a child already reaped, so the
 * destructor kills and reaps only one still running.
 */
#include "support/pty_run.h"

#include <pty.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace testing_support {

PtyRun::PtyRun(const std::filesystem::path& cwd, const std::vector<std::string>& args, int cols, int rows) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // The child gets the terminal's slave side, sized cols x rows, as its standard streams; the
  // parent keeps the master in fd_.
  pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);  // what the terminal says, whatever ran the tests
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
}

PtyRun::~PtyRun() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) close(fd_);
}

bool PtyRun::wait_for(const std::string& text, std::chrono::milliseconds limit, std::size_t from) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // The search starts at from, so text shown before that offset does not count. Passing
  // output().size() taken before typing makes only later text count.
  const auto seen = [&] { return output_.size() >= from && output_.find(text, from) != std::string::npos; };
  while (!seen()) {
    // The last check, after the deadline or the end of output, catches text that the final read
    // brought.
    if (std::chrono::steady_clock::now() > until || !read_some()) return seen();
  }
  return true;
}

bool PtyRun::type(const std::string& keys) {
  // A partial write counts as failure and is not retried.
  return write(fd_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

int PtyRun::finish(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // Reads while polling, so a child that is still writing to the terminal can go on and end.
  while (std::chrono::steady_clock::now() < until) {
    read_some();
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      // After the exit, reads until read_some reports the end, so output_ holds all the program
      // showed.
      while (read_some()) {
      }
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  // The child still runs; exited_ stays false, so the destructor kills it.
  return -1;
}

// False at the end of the output; true after a read or 50 ms of nothing.
bool PtyRun::read_some() {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(fd_, &set);
  timeval tv{0, 50'000};
  // A timeout or a select error counts as nothing read yet, not as the end.
  if (select(fd_ + 1, &set, nullptr, nullptr, &tv) <= 0) return true;
  char buf[65536];
  const ssize_t n = read(fd_, buf, sizeof buf);
  // 0 or an error from the master side: the terminal has no writer left.
  if (n <= 0) return false;
  output_.append(buf, static_cast<std::size_t>(n));
  return true;
}

}  // namespace testing_support
