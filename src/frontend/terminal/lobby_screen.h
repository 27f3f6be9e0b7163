// The lobby on the terminal's alternate screen: how many have joined, in
// big digits where there is room; a line a player (their colour with their
// number on it, their name, their key), the host's chosen card highlighted
// and the name being typed; the last key's notice and the help line; and,
// with phones as buzzers, the address, the join code and the QR code.
#pragma once

#include <string>

#include "frontend/buzzers/qr.h"
#include "frontend/terminal/cell_grid.h"
#include "frontend/view/party_view.h"

namespace frontend::terminal {

// How phones join, when they may.
struct JoinCard {
  std::string url;
  std::string code;
  const buzzers::QrCode* qr = nullptr;
};

void draw_lobby(CellGrid& grid, const PartyView& view, const JoinCard* join);

// A QR code in half blocks at (row, col): black modules on white, in
// colours of its own. Returns the rows it took (0 when it does not fit).
int draw_qr(CellGrid& grid, const buzzers::QrCode& qr, int row, int col);

// One player's line: swatch, name (or the name being typed), key, and
// phone or points where they have them; `width` columns at most.
void draw_player_line(CellGrid& grid, int row, int col, int width, const PartyPlayer& player, bool chosen,
                      const std::string* editing);

}  // namespace frontend::terminal
