#include "frontend/keys/terminal_mode.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "frontend/keys/keyboard_protocol.h"

namespace frontend {

namespace {

// How long the terminal has to answer whether it has key events; every
// terminal answers the device attributes at once, so this is only reached
// by one that does not answer at all.
constexpr auto kProbeTimeout = std::chrono::milliseconds(300);

struct termios g_saved;
struct termios g_raw;
// Shared by the signal handlers and the thread that takes a stop (the
// terminal's painter): atomics, lock-free and so safe in a handler too.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> g_changed{0};
std::atomic<int> g_key_events{0};
// What a stop (Ctrl+Z) put back, to be taken again on the continue.
std::atomic<int> g_stopped_while_raw{0};
std::atomic<int> g_stopped_with_key_events{0};
bool (*volatile g_stop_requested)() = nullptr;

void restore_and_reraise(int sig) {
  restore_terminal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void write_all(const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(STDOUT_FILENO, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Asks the terminal (standard output, the same terminal as standard input)
// whether it has the kitty protocol's key events, reading its answer from
// standard input.
bool terminal_has_key_events() {
  if (!isatty(STDOUT_FILENO)) return false;
  write_all(kKeyboardProtocolQuery, sizeof kKeyboardProtocolQuery - 1);
  KeyboardProtocolProbe probe;
  const auto until = std::chrono::steady_clock::now() + kProbeTimeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    uint8_t buf[64];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) {
      if (probe.feed(buf[i]) != KeyboardProtocolProbe::Answer::Waiting) {
        return probe.answer() == KeyboardProtocolProbe::Answer::Supported;
      }
    }
  }
}

void handle(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(sig, &action, nullptr);
}

void stop_signalled(int) {
  const int saved_errno = errno;
  if (g_stop_requested == nullptr || !g_stop_requested()) stop_now();
  errno = saved_errno;
}

void continue_signalled(int) {
  const int saved_errno = errno;
  handle(SIGTSTP, stop_signalled);
  if (g_stopped_while_raw != 0) {
    g_stopped_while_raw = 0;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_raw) == 0) g_changed = 1;
    if (g_stopped_with_key_events != 0) {
      g_stopped_with_key_events = 0;
      g_key_events = 1;
      write_all(kKeyboardProtocolPush, sizeof kKeyboardProtocolPush - 1);
    }
  }
  errno = saved_errno;
}

}  // namespace

std::span<const int> fatal_signals() {
  static constexpr int kSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                     SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT,
                                     SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
  return kSignals;
}

void on_stop_requested(bool (*stop_requested)()) { g_stop_requested = stop_requested; }

// The stop is taken with SIGTSTP's default action once the terminal is the
// shell's again: at once from a thread, on the way out of the handler when
// called from there (the signal is blocked while its handler runs). The
// continue signal's handler takes the terminal back and puts this one back.
void stop_now() {
  g_stopped_while_raw = g_changed.load();
  g_stopped_with_key_events = g_key_events.load();
  restore_terminal();
  handle(SIGTSTP, SIG_DFL);
  std::raise(SIGTSTP);
}

void restore_terminal() {
  if (g_key_events != 0) {
    write_all(kKeyboardProtocolPop, sizeof kKeyboardProtocolPop - 1);
    g_key_events = 0;
  }
  if (g_changed != 0) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
    g_changed = 0;
  }
}

bool key_events_on() { return g_key_events != 0; }
const char* key_events_push() { return g_key_events != 0 ? kKeyboardProtocolPush : ""; }
const char* key_events_pop() { return g_key_events != 0 ? kKeyboardProtocolPop : ""; }

RawTerminal::RawTerminal() {
  if (!isatty(STDIN_FILENO) || g_changed != 0) return;
  if (tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
  struct termios raw = g_saved;
  // Keys arrive one at a time and unechoed; Ctrl+C still interrupts, and
  // output keeps its line ends.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  // Ctrl+C and Ctrl+Z must not throw away output already written: cut in
  // the middle of an escape sequence, it would leave the terminal's colours
  // or modes half set.
  raw.c_lflag |= NOFLSH;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return;
  g_raw = raw;
  g_changed = 1;
  active_ = true;
  static bool hooks_installed = false;
  if (!hooks_installed) {
    hooks_installed = true;
    std::atexit(restore_terminal);
    for (int sig : fatal_signals()) std::signal(sig, restore_and_reraise);
    handle(SIGTSTP, stop_signalled);
    handle(SIGCONT, continue_signalled);
  }
  if (terminal_has_key_events()) {
    g_key_events = 1;
    write_all(kKeyboardProtocolPush, sizeof kKeyboardProtocolPush - 1);
  }
}

RawTerminal::~RawTerminal() {
  if (active_) restore_terminal();
}

}  // namespace frontend
