// Big characters for a room's far side: digits (and G, O, for GO) five
// rows tall in full blocks, for the lobby's player count and the
// countdown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace frontend::terminal {

constexpr int kBigRows = 5;

// Five lines of "█" and spaces (UTF-8), each character three blocks wide,
// each block two cells (a cell is about twice as tall as wide), a cell
// between characters; characters it has no shape for are blank.
std::vector<std::string> big_text(std::string_view text);

// The columns big_text(text) takes.
int big_text_width(std::string_view text);

}  // namespace frontend::terminal
