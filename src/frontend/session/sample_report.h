// What the host is told about the game's sample bank once it was loaded: the
// file that could not be loaded or did not fit, and the later sounds that
// were not loaded because of it. The game's sound modules print nothing; this
// reads the bank's own state on the bound machine.
#pragma once

#include <string>
#include <vector>

namespace frontend {

// One line for the host (without "martelo: "), or none when every sound of
// `names` (ended by an empty name) was loaded, or when there was no card to
// load them into.
std::vector<std::string> sample_bank_report(const char* const* names);

}  // namespace frontend
