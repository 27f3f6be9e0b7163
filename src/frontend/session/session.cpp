#include "frontend/session/session.h"

#include <unistd.h>

#include <cstdio>

#include "pc/halt.h"
#include "pc/machine.h"
#include "game/game.h"
#include "game/race/race.h"

namespace frontend {

std::filesystem::path default_data_dir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "data";
  const std::filesystem::path dir = exe.parent_path();
  if (std::filesystem::is_directory(dir / "data", ec)) return dir / "data";
  return dir.parent_path() / "share" / "martelo";
}

int run_game(pc::Machine& machine, const std::vector<std::string>& game_args) {
  pc::MachineBinding binding(machine);
  game::reset_globals();

  std::vector<std::string> args = game_args;
  if (args.empty()) args.emplace_back("martelo");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  try {
    return race::main(static_cast<int>(args.size()), argv.data());
  } catch (const pc::MachineHalt& halt) {
    if (!halt.reason.empty()) std::fprintf(stderr, "martelo: %s\n", halt.reason.c_str());
    return halt.status;
  }
}

}  // namespace frontend
