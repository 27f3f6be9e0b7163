// The program's icon, for the desktop's menu and the window's title bar: a
// runner in full stride on a disc of the track's colour. Each size is drawn
// eight times larger and averaged down, so that small icons stay smooth.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats.h"

namespace artgen {

// The sizes of the hicolor icon theme that desktops ask for.
constexpr std::array<int, 8> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// A square picture, four bytes a pixel: red, green, blue, alpha.
struct RgbaPicture {
  int size = 0;
  std::vector<uint8_t> rgba;
};

RgbaPicture draw_icon(int size);

// The picture as a PNG file (8-bit RGBA); empty when libpng fails.
Bytes encode_png_rgba(const RgbaPicture& picture);

// Writes DIR/<N>x<N>/apps/martelo.png for every size, the layout of an icon
// theme's directory.
bool write_icons(const std::filesystem::path& dir, std::string& error);

}  // namespace artgen
