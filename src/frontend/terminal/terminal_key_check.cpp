#include "frontend/terminal/terminal_key_check.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "frontend/buzzers/buzzer_codes.h"
#include "frontend/session/key_check.h"
#include "frontend/party/key_names.h"
#include "frontend/session/session.h"
#include "frontend/session/stdin_keys.h"
#include "frontend/session/terminal_mode.h"
#include "pc/cp437.h"
#include "pc/exit_status.h"
#include "pc/halt.h"

namespace frontend::terminal {

namespace {

constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
// How often the keys are looked for and the screen redrawn when it changed.
constexpr auto kLookInterval = std::chrono::milliseconds(15);
constexpr uint8_t kEsc = 27;

// The PC's colour numbers (blue first) as the terminal's (red first).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int64_t now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::string text_screen_to_ansi(const pc::TextScreen::Snapshot& screen) {
  std::string out;
  int attr = -1;
  for (int row = 0; row < pc::TextScreen::kRows; ++row) {
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int col = 0; col < pc::TextScreen::kCols; ++col) {
      const auto& cell = screen.cells[static_cast<std::size_t>(row * pc::TextScreen::kCols + col)];
      if (cell.attr != attr) {
        attr = cell.attr;
        const int fg = attr & 0x0F;
        const int bg = (attr >> 4) & 0x07;
        out += "\x1b[0;" + std::to_string((fg >= 8 ? 90 : 30) + kAnsiOfPc[fg & 7]) + ";" +
               std::to_string(40 + kAnsiOfPc[bg]) + "m";
      }
      pc::append_utf8(out, cell.ch == 0 ? U' ' : pc::cp437_to_unicode(cell.ch));
    }
  }
  return out + "\x1b[0m";
}

int run_terminal_key_check(const Options& options) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fprintf(stderr, "martelo: --check-keys needs a window or a terminal\n");
    return pc::exit_status::kUsage;
  }
  pc::RealClock clock;
  Session session(options, clock);  // the phones' server, if asked for
  pc::Keyboard& keyboard = session.machine().keyboard;
  KeyCheck check(false);
  {
    RawTerminal raw_terminal;
    StdinKeys keys(keyboard);  // the terminal's keys come through the PC's keyboard, as the phones' do
    std::fputs(kEnterScreen, stdout);
    std::fputs(key_events_push(), stdout);
    std::string shown;
    bool leave = false;
    try {
      while (!leave) {
        while (!leave && keyboard.queued() > 0) {
          const int64_t now = now_us();
          const uint8_t first = keyboard.read_key();
          if (first == kEsc) {
            leave = true;
          } else if (first != 0) {
            check.tap("code:" + std::to_string(first), party::key_name(first, false), now);
          } else {
            const uint8_t code = keyboard.read_key();
            check.tap((buzzers::is_buzzer_code(code) ? "buzzer:" : "ext:") + std::to_string(code), party::key_name(code, true),
                      now);
          }
        }
        const std::string screen = text_screen_to_ansi(key_check_screen(check, now_us()));
        if (screen != shown) {
          std::fputs(screen.c_str(), stdout);
          std::fflush(stdout);
          shown = screen;
        }
        if (!leave) std::this_thread::sleep_for(kLookInterval);
      }
    } catch (const pc::MachineHalt&) {
      // The input ended.
    }
    std::fputs(key_events_pop(), stdout);
    std::fputs(kLeaveScreen, stdout);
  }
  std::printf("%s\n", key_check_summary(check).c_str());
  std::fflush(stdout);
  return pc::exit_status::kOk;
}

}  // namespace frontend::terminal
