// The PC's 8 x 16 text-mode font: 256 glyphs in code page 437 order, built
// into the program from a console font at build time (see docs/fonts.md).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace frontend {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr std::size_t kFontBytes = 256 * kGlyphHeight;

// Glyph g, row r is byte g * 16 + r; bit 7 is the leftmost pixel.
extern const std::array<uint8_t, kFontBytes> kFont8x16;

}  // namespace frontend
