// Running the game on a virtual PC, for every frontend.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pc {
class Machine;
}

namespace frontend {

// Where the game's pictures and sounds are when --data is not given: the
// "data" folder next to the binary (a build tree), else the installed
// share/martelo folder beside the binary's bin folder.
std::filesystem::path default_data_dir();

// Loads the game afresh (its globals at their start values) and runs it on
// `machine`, which is bound for the call. `game_args` starts with the program
// name. Returns the program's exit status; a machine that stops under the
// game (keys ran out, window closed) gives the stop's status, and its reason
// goes to standard error.
int run_game(pc::Machine& machine, const std::vector<std::string>& game_args);

}  // namespace frontend
