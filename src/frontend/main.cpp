// martelo: the game on the virtual PC, with the frontend the command line asks for.
#include <cstdio>

#include "frontend/common/options.h"
#include "frontend/headless/headless.h"

int main(int argc, char** argv) {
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
      return 2;
    case frontend::ParsedCommandLine::Action::Run:
      break;
  }
  return frontend::run_headless(cmd.options);
}
