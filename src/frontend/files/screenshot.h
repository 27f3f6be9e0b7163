// Saves what the VGA shows as a PNG picture: the mode 13h window through the
// colour table, 320 x 200, 8 bits a component.
#pragma once

#include <filesystem>
#include <string>

namespace pc {
class Vga;
}

namespace frontend {

// 6-bit DAC component to 8 bits: 0 stays black, 63 is full white.
inline uint8_t widen_dac_component(uint8_t c) { return static_cast<uint8_t>((c * 255 + 31) / 63); }

// Writes the graphics picture; false with `error` set when the file cannot be written.
bool save_vga_png(const pc::Vga& vga, const std::filesystem::path& file, std::string& error);

// Writes an RGB picture, rows top first, 3 bytes a pixel.
bool save_rgb_png(const uint8_t* rgb, int width, int height, const std::filesystem::path& file,
                  std::string& error);

}  // namespace frontend
