/*
 * Runs the keyboard check with the terminal in raw mode. The check's 80 x 25 screen is turned into
 * escape sequences and written only when it changes. A poll loop reads standard input, decodes key
 * sequences, and feeds presses (and releases where the terminal reports them) into KeyCheck. Phone
 * buzzer presses come through the emulated PC keyboard's queue and are drained after each wake-up.
 * run_terminal_key_check enters the screen and key-event mode and installs signal handlers that
 * leave the screen before the process dies. It loops until Esc, Ctrl+C or the end of input, then
 * prints the check's summary on the normal screen.
 */
#include "frontend/terminal/terminal_key_check.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

#include "frontend/keys/buzzer_codes.h"
#include "frontend/keys/key_names.h"
#include "frontend/keys/key_check.h"
#include "frontend/session/session.h"
#include "frontend/keys/terminal_keys.h"
#include "frontend/keys/terminal_mode.h"
#include "pc/cp437.h"
#include "pc/exit_status.h"
#include "pc/keyboard.h"

namespace frontend::terminal {

namespace {

constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
// How often the phones' presses are looked for (they come through the PC's
// keyboard, which tells no one), and how long an ESC waits for the rest of
// a key sequence.
constexpr int kPhoneLookMs = 15;
constexpr int kEscapeWaitMs = 40;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kCtrlC = 3;

// The PC's colour numbers (blue first) as the terminal's (red first).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Set while the check's screen is up, for the signals that end the program
// (Ctrl+C where the terminal has no key events): the screen goes first.
volatile std::sig_atomic_t g_screen_shown = 0;

// Runs inside a signal handler, so it uses write and the flag rather than stdio; it leaves the
// screen at most once, restores the default action and raises the signal again so the process ends
// as it would have.
void leave_screen_and_reraise(int sig) {
  if (g_screen_shown != 0) {
    g_screen_shown = 0;
    [[maybe_unused]] auto n = write(STDOUT_FILENO, kLeaveScreen, sizeof kLeaveScreen - 1);
  }
  restore_terminal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

int64_t now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::string text_screen_to_ansi(const pc::TextScreen::Snapshot& screen) {
  std::string out;
  // -1 matches no attribute, so the first cell always sends its colours; later cells send codes
  // only when the attribute changes.
  int attr = -1;
  for (int row = 0; row < pc::TextScreen::kRows; ++row) {
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int col = 0; col < pc::TextScreen::kCols; ++col) {
      const auto& cell = screen.cells[static_cast<std::size_t>(row * pc::TextScreen::kCols + col)];
      if (cell.attr != attr) {
        attr = cell.attr;
        const int fg = attr & 0x0F;
        const int bg = (attr >> 4) & 0x07;
        // Foregrounds 8 to 15 are the bright colours, sent in the 90 series: attribute 0x1E gives
        // foreground 14, so 90 + kAnsiOfPc[6] = 93, and background 1, so 40 + kAnsiOfPc[1] = 44.
        out += "\x1b[0;" + std::to_string((fg >= 8 ? 90 : 30) + kAnsiOfPc[fg & 7]) + ";" +
               std::to_string(40 + kAnsiOfPc[bg]) + "m";
      }
      pc::append_utf8(out, cell.ch == 0 ? U' ' : pc::cp437_to_unicode(cell.ch));
    }
  }
  return out + "\x1b[0m";
}

namespace {

// The check's id of a key: a letter is the same key whether Shift was down
// at its press or at its release.
std::string key_id(pc::KeyCode key) {
  uint8_t code = key.code();
  if (!key.is_extended() && code >= 'A' && code <= 'Z') code = static_cast<uint8_t>(code - 'A' + 'a');
  // The prefixes keep plain codes, extended codes and buzzer codes from sharing an id.
  return (key.is_extended() ? (buzzers::is_buzzer_code(code) ? "buzzer:" : "ext:") : "code:") + std::to_string(code);
}

class TerminalKeyCheck {
 public:
  explicit TerminalKeyCheck(pc::Keyboard& phones, bool phones_on)
      : phones_(phones), phones_on_(phones_on), check_(key_events_on()) {
    // Releases are decoded only when the terminal sends key events, the same flag the check is
    // built with.
    decoder_.report_releases(key_events_on());
  }

  void run() {
    uint8_t buf[256];
    std::vector<TerminalKey> keys;
    while (!leave_) {
      draw();
      pollfd fd{STDIN_FILENO, POLLIN, 0};
      // wait_ms bounds the sleep: short while a sequence is pending, otherwise until the next
      // phone look or the check's next timed change, or no limit if neither applies.
      const int ready = poll(&fd, 1, wait_ms());
      keys.clear();
      if (ready == 0) {
        // A timeout flushes the decoder, turning bytes it still holds into keys.
        decoder_.flush(keys);
      } else if (ready > 0) {
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        // EINTR is a signal cutting read short, not the end of input; zero bytes or any other
        // error ends the loop.
        if (n <= 0 && !(n < 0 && errno == EINTR)) leave_ = true;  // the input ended
        if (n > 0) decoder_.feed_read(buf, static_cast<std::size_t>(n), keys);
      }
      for (const TerminalKey& key : keys) take(key);
      take_phone_presses();
    }
  }

  const KeyCheck& check() const { return check_; }

 private:
  void take(const TerminalKey& typed) {
    const int64_t now = now_us();
    const pc::KeyCode key = typed.key;
    if (key == pc::KeyCode::character(kEsc) || key == pc::KeyCode::character(kCtrlC)) {
      // Only the press ends the check; a reported release of Esc or Ctrl+C is ignored.
      if (!typed.released) leave_ = true;
      return;
    }
    // Until a release is seen, each press is a tap that lights briefly; after that, presses and
    // releases are tracked separately.
    if (!check_.releases_seen()) {
      check_.tap(key_id(key), key_name(key), now);
    } else if (typed.released) {
      check_.up(key_id(key), now);
    } else {
      check_.down(key_id(key), key_name(key), now);
    }
  }

  // Phones press and never hold: each press lights for a moment.
  void take_phone_presses() {
    // Keys come as two bytes, so a lone byte stays queued until its partner arrives; pairs without
    // a zero first byte or a buzzer code are read and dropped.
    while (phones_.queued() >= 2) {
      const uint8_t first = phones_.read_key();
      const uint8_t code = phones_.read_key();
      const pc::KeyCode key = pc::KeyCode::extended(code);
      if (first == 0 && buzzers::is_buzzer_code(code)) check_.tap(key_id(key), key_name(key), now_us());
    }
  }

  void draw() {
    const std::string screen = text_screen_to_ansi(key_check_screen(check_, now_us()));
    // An identical frame is not rewritten, so an idle loop writes nothing.
    if (screen == shown_) return;
    std::fputs(screen.c_str(), stdout);
    std::fflush(stdout);
    shown_ = screen;
  }

  int wait_ms() const {
    if (decoder_.pending()) return kEscapeWaitMs;
    int ms = phones_on_ ? kPhoneLookMs : -1;
    if (const auto next = check_.next_change_us(now_us())) {
      // Rounds the microseconds up to whole milliseconds so the wait never ends before the change:
      // 1500 us left gives 2 ms, and a change already due gives 0.
      const int until = static_cast<int>(std::max<int64_t>(0, (*next - now_us() + 999) / 1000));
      // -1 means no timeout was set yet, so the check's time is taken as it is.
      ms = ms < 0 ? until : std::min(ms, until);
    }
    return ms;
  }

  pc::Keyboard& phones_;
  bool phones_on_;
  KeyCheck check_;
  TerminalKeyDecoder decoder_;
  std::string shown_;
  bool leave_ = false;
};

}  // namespace

int run_terminal_key_check(const Options& options, const SessionExtras& extras) {
  // The check needs both input and output on a terminal.
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fprintf(stderr, "martelo: --check-keys needs a window or a terminal\n");
    return pc::exit_status::kUsage;
  }
  pc::RealClock clock;
  Session session(options, clock, stdout, extras);  // the phones' server, if asked for
  std::string summary;
  {
    RawTerminal raw_terminal;
    TerminalKeyCheck check(session.machine().keyboard, session.phones() != nullptr);
    std::fputs(kEnterScreen, stdout);
    std::fputs(key_events_push(), stdout);
    std::fflush(stdout);
    // Set only after the screen is entered, so a signal arriving earlier does not try to leave it.
    g_screen_shown = 1;
    for (int sig : fatal_signals()) std::signal(sig, leave_screen_and_reraise);
    check.run();
    // Key-event mode is popped before the alternate screen is left, the reverse of the order they
    // were entered.
    std::fputs(key_events_pop(), stdout);
    std::fputs(kLeaveScreen, stdout);
    std::fflush(stdout);
    g_screen_shown = 0;
    summary = key_check_summary(check.check());
  }
  // Printed after the raw-mode scope has ended, so the summary lands on the normal screen in
  // normal mode.
  std::printf("%s\n", summary.c_str());
  std::fflush(stdout);
  return pc::exit_status::kOk;
}

}  // namespace frontend::terminal
