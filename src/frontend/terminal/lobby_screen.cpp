/*
 * Lays the party lobby out on a CellGrid. draw_lobby first decides whether the join card fits in a
 * column on the right, and that fixes the width left for the heading, the player count and the
 * player lines. The count is drawn in big digits only when both the rows and that width allow it.
 * Players fill the rows above the footer and wrap into more columns, each line drawn by
 * draw_player_line. The bottom rows hold the phones' line when the card is not beside the players,
 * then the notice, then up to two lines of wrapped help.
 */
#include "frontend/terminal/lobby_screen.h"

#include <algorithm>
#include <vector>

#include "frontend/session/party_lobby.h"
#include "frontend/terminal/big_text.h"
#include "frontend/terminal/terminal_style.h"

namespace frontend::terminal {

namespace {

constexpr int kNameColumns = 16;  // a name's most code points, mostly one column each
constexpr int kPlayerLineWidth = 44;
constexpr char kMarker[] = "\xE2\x96\xB6";  // ▶

// Zero takes the plural too.
std::string count_words(std::size_t n) { return n == 1 ? "player" : "players"; }

// The lobby's help, from the session's greeting, without its line end.
std::string help_line() {
  // Every trailing newline or carriage return is stripped, however many there are.
  std::string help = lobby_greeting();
  while (!help.empty() && (help.back() == '\n' || help.back() == '\r')) help.pop_back();
  return help;
}

// `text` in lines of at most `width` columns, broken after "; " or ", ".
std::vector<std::string> wrap(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string rest = text;
  // Each pass cuts after the last ';' or ',' whose text, up to and including it, fits, and drops
  // the spaces after the cut. When no separator fits, the loop stops and the rest is kept whole,
  // so that line may be wider than width.
  while (text_width(rest) > width) {
    std::size_t cut = std::string::npos;
    for (std::size_t at = rest.find_first_of(";,"); at != std::string::npos; at = rest.find_first_of(";,", at + 1)) {
      if (text_width(rest.substr(0, at + 1)) > width) break;
      cut = at + 1;
    }
    if (cut == std::string::npos) break;
    lines.push_back(rest.substr(0, cut));
    rest = rest.substr(rest.find_first_not_of(' ', cut) == std::string::npos ? rest.size()
                                                                             : rest.find_first_not_of(' ', cut));
  }
  lines.push_back(rest);
  return lines;
}

}  // namespace

int draw_qr(CellGrid& grid, const buzzers::QrCode& qr, int row, int col) {
  // Packs two module rows into each cell; an odd size leaves the lower half of the last row white,
  // because module() answers white below the code.
  const int rows = (qr.size + 1) / 2;
  // A code that would run past the grid draws nothing and reports 0 rows.
  if (qr.size == 0 || row + rows > grid.rows() || col + qr.size > grid.cols()) return 0;
  const auto module = [&qr](int x, int y) -> Pixel { return y < qr.size && qr.is_dark(x, y) ? 0x000000 : 0xFFFFFF; };
  for (int r = 0; r < rows; ++r) {
    for (int x = 0; x < qr.size; ++x) {
      // The upper half block's foreground is the even module row and its background the odd one.
      grid.at(row + r, col + x) = GridCell{"\xE2\x96\x80", CellStyle{module(x, 2 * r), module(x, 2 * r + 1)}};
    }
  }
  return rows;
}

void draw_player_line(CellGrid& grid, int row, int col, int width, const PartyPlayer& player, bool chosen,
                      const std::string* editing) {
  const int end = col + width;
  const CellStyle line_style = chosen ? kChosenStyle : kPlainStyle;
  // The whole width is styled first, so columns that no text reaches still carry the line's style.
  grid.fill(row, col, 1, width, line_style);
  int x = col;
  // Each put is limited to the columns left before end, and x advances by what it returns.
  x += grid.put(row, x, chosen ? kMarker : " ", line_style, end - x);
  x += grid.put(row, x, " ", line_style, end - x);
  x += grid.put(row, x, swatch_text(player.number), swatch_style(player.rgb), end - x);
  x += grid.put(row, x, " ", line_style, end - x);
  // The name field is kNameColumns columns plus one, cut short where the line ends.
  const int name_end = std::min(end, x + kNameColumns + 1);
  if (editing != nullptr) {
    // Typed text gets one column less, so the '_' that follows stays inside the field.
    const int typed = grid.put(row, x, *editing, line_style, name_end - x - 1);
    grid.put(row, x + typed, "_", line_style, 1);
  } else {
    grid.put(row, x, player.name, CellStyle{line_style.fg, line_style.bg, true}, name_end - x);
  }
  // One blank column follows the name field; a line with nothing left stops here.
  x = name_end + 1;
  if (x >= end) return;
  std::string rest = player.key_label;
  if (player.origin == PlayerOrigin::Pad) rest += " (pad)";
  if (player.phone == PhoneLink::Connected) rest += " (phone)";
  if (player.phone == PhoneLink::Away) rest += " (phone away)";
  // Points appear only once the player has a standing above 0.
  if (player.standing > 0) rest += "  " + std::to_string(player.points) + " pts";
  grid.put(row, x, rest, line_style, end - x);
}

void draw_lobby(CellGrid& grid, const PartyView& view, const JoinCard* join) {
  const int cols = grid.cols();
  const int rows = grid.rows();
  const std::size_t n = view.players.size();
  // The join card on the right, when there are columns for it beside the players.
  int join_col = cols;
  // Without a QR code, or with too few columns, join_col stays at cols and the card goes on one
  // line at the bottom. For example, a card 30 wide needs 44+2+30 = 76 columns; at 100 columns it
  // starts at column 70, leaving 68 for the left side.
  if (join != nullptr && join->qr != nullptr && join->qr->size > 0) {
    const int join_width = std::max(join->qr->size, text_width("Phones: " + join->url));
    if (cols >= kPlayerLineWidth + 2 + join_width) join_col = cols - join_width;
  }
  const int left_width = std::min(cols, join_col - 2);

  int row = 0;
  grid.put(row++, 1, "MARTELO party", kHeadingStyle, left_width - 1);
  // The count: big where the players' lines leave room, else in words.
  const std::string count = std::to_string(n);
  const bool join_below = join != nullptr && join_col >= cols;
  const int footer = join_below ? 4 : 3;  // the phones' line, the notice, the help's two lines
  // The big count needs the footer, the heading's two rows, kBigRows and a blank row, with a row
  // still left for each player; it also needs room for the digits and the words beside them.
  const bool big = rows - footer - 2 - kBigRows - 1 >= static_cast<int>(n) && big_text_width(count) + 12 <= left_width;
  ++row;
  if (big) {
    const std::vector<std::string> lines = big_text(count);
    for (int i = 0; i < kBigRows; ++i) grid.put(row + i, 2, lines[static_cast<std::size_t>(i)], kHeadingStyle);
    grid.put(row + 2, 2 + big_text_width(count) + 2, count_words(n) + " joined", kStrongStyle, left_width);
    row += kBigRows + 1;
  } else {
    grid.put(row++, 2, count + " " + count_words(n) + " joined", kHeadingStyle, left_width - 2);
  }

  // The players, in columns when they do not fit in one.
  const int list_rows = std::max(1, rows - footer - row);
  // The number of columns is n divided by the available rows, rounded up. For example, 10 players
  // in 4 rows take 3 columns; with 68 columns on the left each column is 22 wide, and player 5
  // goes on the second row of the second column, at column 23.
  const int columns = std::max(1, static_cast<int>((n + list_rows - 1) / list_rows));
  const int column_width = std::max(1, (left_width - 1) / columns);
  for (std::size_t i = 0; i < n; ++i) {
    const int r = row + static_cast<int>(i) % list_rows;
    const int c = 1 + static_cast<int>(i) / list_rows * column_width;
    // selected is compared with the player's index, and the typed name shows only on that player's
    // line.
    const bool chosen = view.selected && *view.selected == static_cast<int>(i);
    const std::string* editing = chosen && view.editing ? &*view.editing : nullptr;
    // Each line leaves a blank column before the next column and is never wider than
    // kPlayerLineWidth.
    draw_player_line(grid, r, c, std::min(column_width - 1, kPlayerLineWidth), view.players[i], chosen, editing);
  }
  if (n == 0) grid.put(row, 2, "Press your key to join.", kQuietStyle, left_width - 2);

  if (join != nullptr) {
    if (join_col < cols) {
      int r = 0;
      grid.put(r++, join_col, "Phones: " + join->url, kStrongStyle);
      grid.put(r++, join_col, "join code " + join->code, kHeadingStyle);
      // The QR code starts after one blank row below the address and the code.
      draw_qr(grid, *join->qr, r + 1, join_col);
    } else {
      // rows-4 is the extra footer row that is counted when the card is below.
      grid.put(rows - 4, 1, "Phones: " + join->url + "  join code " + join->code, kStrongStyle);
    }
  }
  if (!view.notice.empty()) grid.put(rows - 3, 1, view.notice, kHeadingStyle);
  // The help on the last two rows, broken where the terminal is narrow.
  const std::vector<std::string> help = wrap(help_line(), cols - 2);
  for (std::size_t i = 0; i < std::min<std::size_t>(2, help.size()); ++i) {
    grid.put(rows - 2 + static_cast<int>(i), 1, help[i], kQuietStyle);
  }
}

}  // namespace frontend::terminal
