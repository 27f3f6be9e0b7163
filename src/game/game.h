// The game as one program: its entry point and the start values of all its
// globals, for whoever runs it more than once in a process (the session's
// races, the tests, the benchmarks and the fuzz targets).
#pragma once

namespace game {

// Puts every global of the game's modules (race, card driver, sample bank)
// back to the value it has when the program is loaded.
void reset_globals();

}  // namespace game
