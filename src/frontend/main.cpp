// martelo: the game on the virtual PC, with the frontend the command line
// asks for: headless (--headless, --keys), the terminal (--terminal, or when
// no display can be opened), else a window.
#include <cstdio>
#include <stdexcept>

#include "frontend/session/options.h"
#include "frontend/session/standard_streams.h"
#include "game/race/race.h"
#include "pc/exit_status.h"
#include "frontend/headless/headless.h"
#include "frontend/terminal/terminal_frontend.h"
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
  // The distance is the game's own argument; it is refused here too, before
  // a window, a sound device or a terminal mode is opened for nothing.
  if (options.game_args.size() > 1) {
    const std::string refusal = race::distance_refusal(options.game_args[1].c_str());
    if (!refusal.empty()) {
      std::fprintf(stderr, "martelo: %s\n", refusal.c_str());
      return pc::exit_status::kUsage;
    }
  }
  for (const std::string& note : cmd.notes) std::fprintf(stderr, "martelo: %s\n", note.c_str());
  try {
    if (options.headless) return frontend::run_headless(options);
#ifdef MARTELO_HAVE_SDL
    if (!options.terminal) {
      if (const auto status = frontend::sdl::run_window(options)) return *status;
    }
    return frontend::terminal::run_terminal(options, frontend::sdl::start_sdl_audio);
#else
    return frontend::terminal::run_terminal(options, nullptr);
#endif
  } catch (const std::runtime_error& e) {
    // What the host set up for the sitting cannot be had (the buzzers' port is taken).
    std::fprintf(stderr, "martelo: %s\n", e.what());
    return pc::exit_status::kUsage;
  }
}
