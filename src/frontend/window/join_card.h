// The phones' join card in the window's legend strip (--buzzers): the QR code
// of the page's address and the address and join code as text, for the
// players to scan or type while the setup asks for their keys. The strip
// shows it whenever it has no race lanes to show.
#pragma once

#include <string>
#include <vector>

#include "frontend/buzzers/qr.h"
#include "frontend/picture/screen_picture.h"
#include "frontend/window/display_geometry.h"

namespace frontend {

struct JoinCard {
  buzzers::QrCode qr;
  std::vector<std::string> lines;  // ASCII, under the code
};

// The card of `url` ("http://HOST:PORT/?code=CODE"): its QR code and the
// lines "Phones: scan", "or open", "HOST:PORT", "code CODE".
JoinCard make_join_card(const buzzers::QrCode& qr, const std::string& url, const std::string& join_code);

// Draws `card` on a strip of `size` pixels: the QR code (light modules
// white) as large as whole pixels a module allow in the strip's width and
// half its height, centred, with the lines below it in the PC's font,
// enlarged as the legend's. Pixels outside the card are left alone.
void draw_join_card(const JoinCard& card, Size size, Pixel* out);

}  // namespace frontend
