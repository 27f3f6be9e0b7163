#include "frontend/terminal/terminal_frontend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

#include "frontend/picture/screen_picture.h"
#include "frontend/picture/screen_watch.h"
#include "frontend/session/session.h"
#include "frontend/keys/stdin_keys.h"
#include "frontend/keys/terminal_mode.h"
#include "frontend/picture/race_legend.h"
#include "frontend/terminal/half_block.h"
#include "frontend/terminal/terminal_key_check.h"
#include "frontend/terminal/terminal_legend.h"
#include "pc/exit_status.h"
#include "pc/machine.h"

namespace frontend::terminal {

namespace {

// Alternate screen on, cursor hidden, cleared; and the way back.
constexpr char kEnterPicture[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
constexpr char kLeavePicture[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
// How often the picture is looked at for changes.
constexpr auto kFrameInterval = std::chrono::milliseconds(15);

// The flags below are shared by signal handlers and the painter's thread:
// atomics, which (lock-free) are also safe in a handler, where a volatile
// sig_atomic_t would serve one thread only.
static_assert(std::atomic<int>::is_always_lock_free);

// Set while the terminal shows the picture, for the exit paths that must put
// it back (exit(), the signals that end the program).
std::atomic<int> g_picture_shown{0};
// The painter's wake-up pipe, written by the window-size signal's handler.
std::atomic<int> g_painter_wake_fd{-1};

void wake_painter_on_resize(int) {
  const int fd = g_painter_wake_fd;
  if (fd >= 0) {
    const char byte = 'r';
    [[maybe_unused]] auto n = write(fd, &byte, 1);
  }
}

void leave_picture_now() {
  if (g_picture_shown != 0) {
    g_picture_shown = 0;
    const char* pop = key_events_pop();  // the alternate screen's own
    [[maybe_unused]] auto m = write(STDOUT_FILENO, pop, std::strlen(pop));
    [[maybe_unused]] auto n = write(STDOUT_FILENO, kLeavePicture, sizeof kLeavePicture - 1);
  }
}

// A stop (Ctrl+Z) while the picture is shown is the painter's to take,
// between two frames: it leaves the picture for the shell, stops, and on
// the continue shows the picture again, drawn whole.
std::atomic<int> g_stop_pending{0};

bool painter_takes_the_stop() {
  if (g_picture_shown == 0 || g_painter_wake_fd < 0) return false;
  g_stop_pending = 1;
  wake_painter_on_resize(SIGTSTP);
  return true;
}

void leave_picture_and_reraise(int sig) {
  leave_picture_now();
  restore_terminal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void install_exit_hooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(leave_picture_now);
  for (int sig : fatal_signals()) std::signal(sig, leave_picture_and_reraise);
  on_stop_requested(painter_takes_the_stop);
}

void terminal_size(int& cols, int& rows) {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
  } else {
    cols = 80;
    rows = 24;
  }
}

// Draws the graphics phase on its own thread; the game's thread switches the
// terminal between the console's text and the picture on mode sets. While
// the game waits for a key the painter sleeps until it is woken (the game
// answered keys or resumed, the terminal was resized); otherwise it looks at
// the picture at a display's pace.
class Painter {
 public:
  Painter(pc::Machine& machine, const RaceWatch& race, bool legend, Colours colours)
      : machine_(machine), race_(race), canvas_(colours), legend_on_(legend) {
    if (pipe2(wake_fds_, O_CLOEXEC | O_NONBLOCK) != 0) wake_fds_[0] = wake_fds_[1] = -1;
    g_painter_wake_fd = wake_fds_[1];
    std::signal(SIGWINCH, wake_painter_on_resize);
    thread_ = std::thread([this] { run(); });
  }
  ~Painter() {
    stop_.store(true);
    wake();
    thread_.join();
    std::signal(SIGWINCH, SIG_DFL);
    g_painter_wake_fd = -1;
    for (int fd : wake_fds_) {
      if (fd >= 0) close(fd);
    }
    show_text();
  }

  // On the game's thread when it has answered its keys or resumed: look
  // now rather than at the next tick. Never waits for the painter, which
  // holds its lock while it writes to the terminal.
  void look_now() { wake(); }

  // On the game's thread, before the mode changes.
  void on_mode_set(int old_mode, int new_mode) {
    if (new_mode == pc::Vga::kGraphicsMode && old_mode != pc::Vga::kGraphicsMode) show_picture();
    if (new_mode != pc::Vga::kGraphicsMode && old_mode == pc::Vga::kGraphicsMode) show_text();
  }

 private:
  void show_picture() {
    std::lock_guard lock(mutex_);
    if (picture_) return;
    machine_.console.set_mirror(nullptr);  // the console's text would land on the picture
    std::fflush(stdout);
    std::fputs(kEnterPicture, stdout);
    std::fputs(key_events_push(), stdout);  // the alternate screen has its own
    std::fflush(stdout);
    g_picture_shown = 1;
    picture_ = true;
    canvas_.invalidate();
    legend_view_.invalidate();
    watch_ = ScreenWatch{};
  }

  void show_text() {
    std::lock_guard lock(mutex_);
    if (!picture_) return;
    picture_ = false;
    std::fflush(stdout);
    leave_picture_now();
    machine_.console.set_mirror(stdout);
  }

  void wake() {
    const char byte = 'w';
    if (wake_fds_[1] >= 0) [[maybe_unused]] auto n = write(wake_fds_[1], &byte, 1);
  }

  // Sleeps until woken, or for a frame while the game is busy.
  void sleep() {
    pollfd fd{wake_fds_[0], POLLIN, 0};
    const int timeout_ms = machine_.keyboard.game_waiting() ? -1 : static_cast<int>(kFrameInterval.count());
    if (fd.fd < 0 || poll(&fd, 1, timeout_ms) <= 0) return;
    char drain[64];
    while (read(fd.fd, drain, sizeof drain) > 0) {
    }
  }

  // Under the lock, between two frames.
  void stop_and_continue() {
    g_stop_pending = 0;
    std::fflush(stdout);
    const bool shown = g_picture_shown != 0;
    leave_picture_now();
    stop_now();
    if (!shown) return;
    std::fputs(kEnterPicture, stdout);
    std::fputs(key_events_push(), stdout);  // the alternate screen has its own
    std::fflush(stdout);
    g_picture_shown = 1;
    canvas_.invalidate();
  }

  void run() {
    std::vector<Pixel> pixels(pc::Vga::kShownSize);
    while (!stop_.load()) {
      sleep();
      std::lock_guard lock(mutex_);
      const bool came_back = g_stop_pending != 0;
      if (came_back) stop_and_continue();
      if (stop_.load() || !picture_ || machine_.vga.mode() != pc::Vga::kGraphicsMode) continue;
      int cols = 0;
      int rows = 0;
      terminal_size(cols, rows);
      const bool resized = cols != cols_ || rows != rows_;
      cols_ = cols;
      rows_ = rows;
      if (!watch_.changed(machine_.vga, true) && !resized && !came_back) continue;
      render_graphics(machine_.vga.window(), machine_.vga.dac(), pixels.data());
      std::string bytes = canvas_.draw(pixels.data(), pc::Vga::kWidth, pc::Vga::kHeight, cols, rows);
      if (legend_on_) {
        // A new size cleared the screen, the legend with it.
        if (resized) legend_view_.invalidate();
        legend_.refresh(*race_.view());
        bytes += legend_view_.draw(legend_.lanes(), legend_.geometry(), half_block_layout(cols, rows), cols);
      }
      std::fwrite(bytes.data(), 1, bytes.size(), stdout);
      std::fflush(stdout);
    }
  }

  pc::Machine& machine_;
  const RaceWatch& race_;
  std::mutex mutex_;  // held while writing to the terminal
  int wake_fds_[2] = {-1, -1};
  std::atomic<bool> stop_{false};
  bool picture_ = false;
  int cols_ = 0;
  int rows_ = 0;
  HalfBlockCanvas canvas_;
  ScreenWatch watch_;
  bool legend_on_;
  RaceLegend legend_;
  TerminalLegend legend_view_;
  std::thread thread_;  // last: starts once the rest is set up
};

}  // namespace

int run_terminal(const Options& options, const AudioStarter& start_audio, const SessionExtras& extras) {
  // The race is drawn with cursor moves and colours, which a terminal that
  // says it is "dumb", or nothing at all, may not have.
  if (isatty(STDOUT_FILENO) != 0) {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
      std::fprintf(stderr,
                   "martelo: this terminal (TERM=%s) cannot draw the race; --headless plays on the console alone\n",
                   term == nullptr ? "unset" : term);
      return pc::exit_status::kUsage;
    }
  }
  if (options.check_keys) return run_terminal_key_check(options, extras);
  pc::RealClock clock;
  Session session(options, clock, stdout, extras);
  pc::Machine& machine = session.machine();
  std::unique_ptr<AudioOutput> audio;
  if (session.card() != nullptr && start_audio) {
    std::string error;
    audio = start_audio(*session.card(), error);
    if (!audio) std::fprintf(stderr, "martelo: no sound (%s); the race runs silently\n", error.c_str());
  }

  std::unique_ptr<Painter> painter;
  if (isatty(STDOUT_FILENO) != 0) {
    painter = std::make_unique<Painter>(machine, session.race_watch(), options.legend,
                                        colours_of_terminal(std::getenv("COLORTERM")));
    machine.keyboard.on_answered([p = painter.get()] { p->look_now(); });
    session.on_mode_set([p = painter.get()](int old_mode, int new_mode) { p->on_mode_set(old_mode, new_mode); });
  }

  machine.keyboard.on_resumed([p = painter.get(), a = audio.get()] {
    if (a != nullptr) a->wake();
    if (p != nullptr) p->look_now();
  });

  int status = 0;
  {
    RawTerminal raw_terminal;
    // After RawTerminal's hooks, which these call in turn: both the screen
    // and the key mode are put back on every way out.
    if (painter) install_exit_hooks();
    StdinKeys keys(machine.keyboard);
    status = session.play_sitting();
  }
  status = session.finish(status);
  machine.keyboard.on_answered(nullptr);
  machine.keyboard.on_resumed(nullptr);
  painter.reset();
  audio.reset();
  return status;
}

}  // namespace frontend::terminal
