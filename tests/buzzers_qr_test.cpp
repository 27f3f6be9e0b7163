// The join QR code: decoded back by a reader (zbar), as the window's grid,
// as the terminal's text and as the window's join card in the legend strip
// and in the lobby.
#include <gtest/gtest.h>
#include <zbar.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/buzzers/qr.h"
#include "frontend/window/join_card.h"
#include "frontend/window/legend_strip.h"
#include "frontend/window/party_overlay.h"

namespace frontend::buzzers {
namespace {

constexpr const char* kUrl = "http://192.168.1.20:8079/?code=482915";

// Reads the QR codes in a grey picture; what they hold.
std::vector<std::string> decode(const std::vector<uint8_t>& grey, int width, int height) {
  using namespace zbar;  // in C++ the header puts its C interface in a namespace
  std::vector<std::string> found;
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
  zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
  if (zbar_scan_image(scanner, image) > 0) {
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s != nullptr; s = zbar_symbol_next(s)) {
      found.emplace_back(zbar_symbol_get_data(s));
    }
  }
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return found;
}

// The grid drawn `scale` pixels a module, dark modules black.
std::vector<uint8_t> picture(const QrCode& qr, int scale) {
  const int side = qr.size * scale;
  std::vector<uint8_t> grey(static_cast<std::size_t>(side * side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) grey[static_cast<std::size_t>(y * side + x)] = qr.is_dark(x / scale, y / scale) ? 0 : 255;
  }
  return grey;
}

TEST(JoinQrCode, HoldsTheAddress) {
  const QrCode qr = make_qr(kUrl);
  ASSERT_GT(qr.size, 0);
  EXPECT_EQ(decode(picture(qr, 4), qr.size * 4, qr.size * 4), std::vector<std::string>{kUrl});
}

TEST(JoinQrCode, HasItsQuietMarginAndAFinderInTheCorner) {
  const QrCode qr = make_qr(kUrl, 2);
  ASSERT_GT(qr.size, 0);
  for (int i = 0; i < qr.size; ++i) {
    EXPECT_FALSE(qr.is_dark(i, 0) || qr.is_dark(i, 1) || qr.is_dark(0, i) || qr.is_dark(1, i));
  }
  // The finder pattern: a dark 7 x 7 ring, a light ring, a dark 3 x 3 centre.
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
      const bool centre = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      EXPECT_EQ(qr.is_dark(2 + x, 2 + y), ring || centre) << x << "," << y;
    }
  }
}

// The terminal's text read back into a picture: each character is two
// modules one above the other, a block's halves light (on a dark terminal).
TEST(JoinQrCode, AsTerminalTextReadsBack) {
  const QrCode qr = make_qr(kUrl);
  const std::string text = qr_text(qr);
  const int side = qr.size;
  std::vector<uint8_t> grey(static_cast<std::size_t>(side * (side + 1)), 0);
  int row = 0, column = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      EXPECT_EQ(column, side);
      row += 2, column = 0, ++i;
      continue;
    }
    bool top = false, bottom = false;
    if (text.compare(i, 3, "\u2588") == 0) top = bottom = true, i += 3;
    else if (text.compare(i, 3, "\u2580") == 0) top = true, i += 3;
    else if (text.compare(i, 3, "\u2584") == 0) bottom = true, i += 3;
    else if (text[i] == ' ') ++i;
    else FAIL() << "unexpected character at " << i;
    grey[static_cast<std::size_t>(row * side + column)] = top ? 255 : 0;
    grey[static_cast<std::size_t>((row + 1) * side + column)] = bottom ? 255 : 0;
    ++column;
  }
  EXPECT_EQ(row, side + 1);  // an odd size: the last line holds one row
  // Light modules are blocks: the picture is the code as printed. Scaled up for the reader.
  std::vector<uint8_t> positive;
  constexpr int kScale = 4;
  for (int y = 0; y < side * kScale; ++y) {
    for (int x = 0; x < side * kScale; ++x) positive.push_back(grey[static_cast<std::size_t>((y / kScale) * side + x / kScale)]);
  }
  EXPECT_EQ(decode(positive, side * kScale, side * kScale), std::vector<std::string>{kUrl});
}

// The card in strips of the window's sizes (the strip is 3/10 of the
// picture's height wide): the code reads back, with the address under it.
class JoinCardInStrip : public testing::TestWithParam<Size> {};

TEST_P(JoinCardInStrip, ReadsBackWithTheAddressUnderIt) {
  const Size size = GetParam();
  const JoinCard card = make_join_card(make_qr(kUrl), kUrl, "482915");
  EXPECT_EQ(card.lines, (std::vector<std::string>{"Phones: scan", "or open", "192.168.1.20:8079", "code 482915"}));
  const Pixel black = text_colour(0);
  std::vector<Pixel> strip(static_cast<std::size_t>(size.w) * size.h, black);
  draw_join_card(card, size, strip.data());
  std::vector<uint8_t> grey;
  for (Pixel p : strip) grey.push_back(static_cast<uint8_t>(p & 0xFF));
  EXPECT_EQ(decode(grey, size.w, size.h), std::vector<std::string>{kUrl});
  // The code takes the top part; text lies below its last white row.
  int code_bottom = 0, text_rows = 0;
  for (int y = 0; y < size.h; ++y) {
    int lit = 0;
    for (int x = 0; x < size.w; ++x) lit += strip[static_cast<std::size_t>(y) * size.w + x] != black;
    if (lit >= size.w / 2) code_bottom = y;
    else if (lit > 0 && y > code_bottom) ++text_rows;
  }
  EXPECT_LT(code_bottom, size.h * 3 / 4);
  EXPECT_GE(text_rows, 4 * 10) << "four lines of text under the code";
}

INSTANTIATE_TEST_SUITE_P(Sizes, JoinCardInStrip, testing::Values(Size{216, 720}, Size{144, 480}, Size{324, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// The lobby's card beside the guests' (no legend strip to show it) reads
// back from the whole picture's place.
TEST(JoinCardInLobby, ReadsBackFromThePicture) {
  PartyView party;
  party.party = true;
  party.stage = PartyStage::Lobby;
  party.players.resize(20);
  const JoinCard card = make_join_card(make_qr(kUrl), kUrl, "482915");
  Canvas canvas({960, 720});
  ASSERT_TRUE(compose_party_overlay(party, RaceView{}, canvas, &card));
  std::vector<uint8_t> grey;
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 960; ++x) grey.push_back(static_cast<uint8_t>(canvas.at(x, y) >> 8 & 0xFF));
  }
  EXPECT_EQ(decode(grey, 960, 720), std::vector<std::string>{kUrl});
}

// The strip shows the card while no race is on, but for the lobby, which
// shows it itself.
TEST(JoinCardInLobby, LeftOutOfTheStripMeanwhile) {
  LegendStrip strip;
  strip.set_join_card(make_join_card(make_qr(kUrl), kUrl, "482915"));
  const auto read_strip = [&strip](PartyStage stage) {
    PartyView party;
    party.party = true;
    party.stage = stage;
    strip.update(RaceView{}, party, {216, 720});
    std::vector<uint8_t> grey;
    for (int i = 0; i < 216 * 720; ++i) grey.push_back(static_cast<uint8_t>(strip.pixels()[i] & 0xFF));
    return decode(grey, 216, 720);
  };
  EXPECT_EQ(read_strip(PartyStage::Setup), std::vector<std::string>{kUrl});
  EXPECT_EQ(read_strip(PartyStage::Lobby), std::vector<std::string>{});
  EXPECT_EQ(read_strip(PartyStage::Off), std::vector<std::string>{kUrl});
}

TEST(JoinQrCode, TooLongATextGivesNone) { EXPECT_EQ(make_qr(std::string(8000, 'x')).size, 0); }

}  // namespace
// The terminal's coloured text read back: every character an upper half
// block, its foreground the upper module and its background the lower one,
// black (16) or white (231) whatever the terminal's theme.
TEST(JoinQrCode, AsColouredTerminalTextHoldsEveryModule) {
  const QrCode qr = make_qr(kUrl);
  const std::string text = qr_terminal_text(qr);
  int fg = -1, bg = -1, row = 0, column = 0, wrong = 0;
  for (std::size_t i = 0; i < text.size();) {
    int a = 0, b = 0, used = 0;
    if (std::sscanf(text.c_str() + i, "\x1b[38;5;%d;48;5;%dm%n", &a, &b, &used) == 2 && used > 0) {
      fg = a, bg = b, i += static_cast<std::size_t>(used);
    } else if (text.compare(i, 5, "\x1b[0m\n") == 0) {
      EXPECT_EQ(column, qr.size);
      row += 2, column = 0, fg = bg = -1, i += 5;
    } else {
      ASSERT_EQ(text.compare(i, 3, "\u2580"), 0) << "unexpected byte at " << i;
      const bool lower_dark = row + 1 < qr.size && qr.is_dark(column, row + 1);
      if (fg != (qr.is_dark(column, row) ? 16 : 231) || bg != (lower_dark ? 16 : 231)) ++wrong;
      ++column, i += 3;
    }
  }
  EXPECT_EQ(row, qr.size + 1);
  EXPECT_EQ(wrong, 0);
}

}  // namespace frontend::buzzers
