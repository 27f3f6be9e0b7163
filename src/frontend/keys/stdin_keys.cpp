#include "frontend/keys/stdin_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "frontend/keys/terminal_mode.h"
#include "pc/exit_status.h"
#include "pc/keyboard.h"

namespace frontend {

namespace {
// How long the reader waits after an ESC for the rest of a key sequence; a
// terminal sends a sequence in one go, a person cannot type that fast.
constexpr int kEscapeWaitMs = 40;
constexpr uint8_t kCtrlC = 3;
}  // namespace

StdinKeys::StdinKeys(pc::Keyboard& keyboard, int fd) : keyboard_(keyboard), fd_(fd) {
  if (pipe(wake_pipe_) != 0) wake_pipe_[0] = wake_pipe_[1] = -1;
  thread_ = std::thread([this] { run(); });
}

StdinKeys::~StdinKeys() {
  if (wake_pipe_[1] >= 0) {
    const char stop = 0;
    [[maybe_unused]] auto n = write(wake_pipe_[1], &stop, 1);
  }
  if (thread_.joinable()) thread_.join();
  for (int fd : wake_pipe_) {
    if (fd >= 0) close(fd);
  }
}

void StdinKeys::deliver(const std::vector<TerminalKey>& keys) {
  for (const TerminalKey& k : keys) {
    if (key_events_on() && k.key == pc::KeyCode::character(kCtrlC)) {
      // With key events on, the terminal sends Ctrl+C as a key, not as the
      // interrupt: it still ends the program, as everywhere else.
      std::raise(SIGINT);
      continue;
    }
    keyboard_.push(k.key);
  }
}

void StdinKeys::run() {
  TerminalKeyDecoder decoder;
  std::vector<TerminalKey> keys;
  uint8_t buf[256];
  for (;;) {
    // Standard output is polled for no event: only its error or hang-up
    // is reported, which a pipe gives when its reader has left.
    pollfd fds[3] = {{wake_pipe_[0], POLLIN, 0}, {STDOUT_FILENO, 0, 0}, {fd_, POLLIN, 0}};
    const int ready = poll(wake_pipe_[0] >= 0 ? fds : fds + 1, wake_pipe_[0] >= 0 ? 3 : 2,
                           decoder.pending() ? kEscapeWaitMs : -1);
    if (ready < 0) continue;  // interrupted by a signal
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) return;
    if ((fds[1].revents & (POLLERR | POLLHUP)) != 0) {
      keyboard_.power_off(pc::exit_status::kOutputClosed, "the output was closed: nobody sees the game any more");
      return;
    }
    if (ready > 0 && fds[2].revents == 0) continue;
    keys.clear();
    if (ready == 0) {
      decoder.flush(keys);
      deliver(keys);
      continue;
    }
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      decoder.flush(keys);
      deliver(keys);
      keyboard_.close_input();
      return;
    }
    decoder.feed_read(buf, static_cast<std::size_t>(n), keys);
    deliver(keys);
  }
}

}  // namespace frontend
