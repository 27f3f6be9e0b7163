#include "frontend/terminal/alternate_screen.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/keys/terminal_mode.h"

namespace frontend::terminal {

namespace {

constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
constexpr char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

// Shared by signal handlers and the painter's thread: atomics, which
// (lock-free) are also safe in a handler, where a volatile sig_atomic_t
// would serve one thread only.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> g_shown{0};
std::atomic<int> g_wake_fd{-1};
std::atomic<int> g_stop_pending{0};

bool painter_takes_the_stop() {
  if (g_shown == 0 || g_wake_fd < 0) return false;
  g_stop_pending = 1;
  wake_painter(SIGTSTP);
  return true;
}

void leave_and_reraise(int sig) {
  leave_alternate_screen();
  restore_terminal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void enter_alternate_screen() {
  std::fflush(stdout);
  std::fputs(kEnter, stdout);
  std::fputs(key_events_push(), stdout);  // the alternate screen has its own
  std::fflush(stdout);
  g_shown = 1;
}

void leave_alternate_screen() {
  if (g_shown == 0) return;
  g_shown = 0;
  const char* pop = key_events_pop();  // the alternate screen's own
  [[maybe_unused]] auto m = write(STDOUT_FILENO, pop, std::strlen(pop));
  [[maybe_unused]] auto n = write(STDOUT_FILENO, kLeave, sizeof kLeave - 1);
}

bool alternate_screen_shown() { return g_shown != 0; }

void set_painter_wake_fd(int fd) { g_wake_fd = fd; }

void wake_painter(int) {
  const int fd = g_wake_fd;
  if (fd >= 0) {
    const char byte = 'w';
    [[maybe_unused]] auto n = write(fd, &byte, 1);
  }
}

bool take_pending_stop() { return g_stop_pending.exchange(0) != 0; }

void install_exit_hooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(leave_alternate_screen);
  for (int sig : fatal_signals()) std::signal(sig, leave_and_reraise);
  on_stop_requested(painter_takes_the_stop);
}

}  // namespace frontend::terminal
