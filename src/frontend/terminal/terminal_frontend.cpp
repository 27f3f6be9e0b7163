#include "frontend/terminal/terminal_frontend.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "frontend/keys/stdin_keys.h"
#include "frontend/keys/terminal_mode.h"
#include "frontend/session/session.h"
#include "frontend/terminal/alternate_screen.h"
#include "frontend/terminal/half_block.h"
#include "frontend/terminal/painter.h"
#include "frontend/terminal/terminal_key_check.h"
#include "pc/exit_status.h"
#include "pc/machine.h"

namespace frontend::terminal {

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
    painter = std::make_unique<Painter>(session, options.legend, colours_of_terminal(std::getenv("COLORTERM")));
    machine.keyboard.on_answered([p = painter.get()] { p->look_now(); });
    session.on_party_view([p = painter.get()](const PartyView& view) { p->on_party_view(view); });
    // The lobby is drawn whole: its lines would land on the drawing.
    if (options.party) session.on_lobby([](const std::string&) {});
    session.on_mode_set([p = painter.get()](int old_mode, int new_mode) { p->on_mode_set(old_mode, new_mode); });
    machine.host_report.set_sink([p = painter.get()](const std::string& text) { p->tell(text); });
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
    if (painter) painter->leave();
  }
  status = session.finish(status);
  machine.keyboard.on_answered(nullptr);
  machine.keyboard.on_resumed(nullptr);
  machine.host_report.set_sink(nullptr);
  painter.reset();
  audio.reset();
  return status;
}

}  // namespace frontend::terminal
