// martelo: the game on the virtual PC, with the frontend the command line
// asks for: headless (--headless, --keys), the terminal (--terminal, or when
// no display can be opened), else a window. The native build's sessions
// have the phones' server, the charts and PNG pictures; the browser's (for
// node) have none of them.
#include <cstdio>
#include <stdexcept>

#include "frontend/headless/headless.h"
#include "frontend/session/options.h"
#include "frontend/session/standard_streams.h"
#include "frontend/terminal/terminal_frontend.h"
#include "pc/exit_status.h"
#ifndef __EMSCRIPTEN__
#include "frontend/session/native_extras.h"
#endif
#ifdef MARTELO_HAVE_SDL
#include "frontend/window/sdl/window_frontend.h"
#endif

int main(int argc, char** argv) {
  frontend::keep_standard_streams_open();
  frontend::ignore_broken_pipes();
  const frontend::ParsedCommandLine cmd = frontend::parse_command_line(argc, argv);
  switch (cmd.action) {
    case frontend::ParsedCommandLine::Action::Help:
      std::fputs(frontend::usage_text().c_str(), stdout);
      return 0;
    case frontend::ParsedCommandLine::Action::Version:
      std::fputs(frontend::version_text().c_str(), stdout);
      return 0;
    case frontend::ParsedCommandLine::Action::Error:
      std::fprintf(stderr, "martelo: %s\n", cmd.error.c_str());
      return pc::exit_status::kUsage;
    case frontend::ParsedCommandLine::Action::Run:
      break;
  }
  const frontend::Options& options = cmd.options;
  if (const std::string wrong = frontend::check_named_paths(options); !wrong.empty()) {
    std::fprintf(stderr, "martelo: %s\n", wrong.c_str());
    return pc::exit_status::kUsage;
  }
  for (const std::string& note : cmd.notes) std::fprintf(stderr, "martelo: %s\n", note.c_str());
#ifdef __EMSCRIPTEN__
  const frontend::SessionExtras extras;
#else
  const frontend::SessionExtras extras = frontend::native_extras();
#endif
  try {
    if (options.headless) return frontend::run_headless(options, extras);
#ifdef MARTELO_HAVE_SDL
    if (!options.terminal) {
      if (const auto status = frontend::sdl::run_window(options, extras)) return *status;
    }
    return frontend::terminal::run_terminal(options, frontend::sdl::start_sdl_audio, extras);
#else
    return frontend::terminal::run_terminal(options, nullptr, extras);
#endif
  } catch (const std::runtime_error& e) {
    // What the host set up for the sitting cannot be had (the buzzers' port is taken).
    std::fprintf(stderr, "martelo: %s\n", e.what());
    return pc::exit_status::kUsage;
  }
}
