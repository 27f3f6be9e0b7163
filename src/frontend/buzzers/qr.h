// The join address as a QR code (libqrencode): a grid of modules for the
// window to draw, or text for a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend::buzzers {

struct QrCode {
  int size = 0;                // modules a side, the quiet margin included
  std::vector<uint8_t> dark;   // size * size, row by row: 1 for a dark module
  bool is_dark(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)] != 0; }
};

// Medium error correction; a quiet margin of `margin` light modules all round
// (scanners want 4; 2 serve on a screen). Empty (size 0) if the text is too long.
QrCode make_qr(std::string_view text, int margin = 4);

// Two module rows a line with the half blocks "▀", "▄", "█" and spaces. Light
// modules are drawn as blocks, so it reads right on a terminal with a dark
// background (the usual one); each line ends with "\n".
std::string qr_text(const QrCode& qr);

// The same for a terminal, in colours of its own rather than the terminal's:
// every character an upper half block "▀", its foreground the upper module
// and its background the lower one, black and white from the 256-colour
// cube, which no theme changes; so it reads the same on a light terminal
// and a dark one. Each line ends with the colours reset and "\n".
std::string qr_terminal_text(const QrCode& qr);

}  // namespace frontend::buzzers
