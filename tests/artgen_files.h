// Reading the generated data files back for the artwork tests: the build's
// data directory, NIK pictures, the palette and 8-bit WAV sounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace artgen_test {

using Bytes = std::vector<uint8_t>;

inline std::filesystem::path data_dir() { return MARTELO_DATA_DIR; }

inline Bytes read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes data_file(const std::string& name) { return read_bytes(data_dir() / name); }

inline int le16(const Bytes& b, size_t at) { return static_cast<int16_t>(b.at(at) | b.at(at + 1) << 8); }
inline uint32_t le32(const Bytes& b, size_t at) {
  return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<uint32_t>(b.at(at + 3)) << 24;
}

struct Picture {
  int width = 0;
  int height = 0;
  Bytes pixels;
  uint8_t at(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }
};

// A NIK file as the game reads it; an empty picture when the file is not one.
inline Picture read_nik_file(const std::string& name) {
  const Bytes b = data_file(name);
  Picture p;
  if (b.size() < 4) return p;
  p.width = le16(b, 0);
  p.height = le16(b, 2);
  if (p.width <= 0 || p.height <= 0 || b.size() != 4 + static_cast<size_t>(p.width) * p.height) return {};
  p.pixels.assign(b.begin() + 4, b.end());
  return p;
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline std::vector<Rgb> read_palette() {
  const Bytes b = data_file("terrain.pal");
  std::vector<Rgb> out;
  for (size_t i = 0; i + 2 < b.size(); i += 3) out.push_back({b[i], b[i + 1], b[i + 2]});
  return out;
}

inline const char* const kRunnerFiles[] = {"1.nik", "2.nik", "3.nik", "4.nik", "win.nik", "loose.nik"};
constexpr uint8_t kTransparent = 215;

}  // namespace artgen_test
