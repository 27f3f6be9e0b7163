/*
 * Encodes text into a grid of modules with libqrencode, then draws that grid as text two module
 * rows per line, either as plain half blocks or as upper half blocks whose colours carry both
 * rows.
 */
#include "frontend/buzzers/qr.h"

#include <qrencode.h>

#include <memory>
#include <string>

namespace frontend::buzzers {

QrCode make_qr(std::string_view text, int margin) {
  QrCode qr;
  const std::string zero_ended(text);
  // Version 0 leaves the symbol size to libqrencode; a null result, such as text too long to
  // encode, returns the empty code.
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString(zero_ended.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
  if (!code) return qr;
  qr.size = code->width + 2 * margin;
  // Every cell starts light, and only the inner width by width square is written below, so the
  // margin stays light: a width of 25 with margin 4 gives a 33 by 33 grid.
  qr.dark.assign(static_cast<std::size_t>(qr.size * qr.size), 0);
  for (int y = 0; y < code->width; ++y) {
    for (int x = 0; x < code->width; ++x) {
      // Bit 0 of each of libqrencode's bytes: dark.
      const uint8_t module = code->data[y * code->width + x];
      qr.dark[static_cast<std::size_t>((y + margin) * qr.size + x + margin)] = module & 1;
    }
  }
  return qr;
}

std::string qr_text(const QrCode& qr) {
  std::string out;
  for (int y = 0; y < qr.size; y += 2) {
    for (int x = 0; x < qr.size; ++x) {
      // Inverted on purpose: a light module is drawn as block, a dark one as space.
      const bool top = !qr.is_dark(x, y);
      const bool bottom = y + 1 < qr.size && !qr.is_dark(x, y + 1);
      out += top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ";
    }
    out += '\n';
  }
  return out;
}

std::string qr_terminal_text(const QrCode& qr) {
  // The 256-colour cube's black and white.
  constexpr int kDarkColour = 16, kLightColour = 231;
  std::string out;
  for (int y = 0; y < qr.size; y += 2) {
    int shown_fg = -1, shown_bg = -1;
    for (int x = 0; x < qr.size; ++x) {
      const int fg = qr.is_dark(x, y) ? kDarkColour : kLightColour;
      // An odd size's last line: its lower half is the quiet margin, light.
      const int bg = y + 1 < qr.size && qr.is_dark(x, y + 1) ? kDarkColour : kLightColour;
      // Escape sequences go out only when a colour changes, so runs of equal cells cost one
      // character each.
      if (fg != shown_fg || bg != shown_bg) {
        out += "\x1b[38;5;" + std::to_string(fg) + ";48;5;" + std::to_string(bg) + "m";
        shown_fg = fg;
        shown_bg = bg;
      }
      out += "\u2580";
    }
    out += "\x1b[0m\n";
  }
  return out;
}

}  // namespace frontend::buzzers
