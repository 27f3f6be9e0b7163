// The party's words in the window (names, counts, prompts): UTF-8 drawn with
// a real font that has Latin, Greek and Cyrillic (DejaVu Sans, found through
// fontconfig as the race charts find it), anti-aliased, into a Canvas. When
// the font is missing the PC's 8 x 16 glyphs stand in, enlarged to the size
// (characters outside code page 437 then show as "?"), and one line on
// standard error says so.
#pragma once

#include <string>
#include <string_view>

#include "frontend/window/canvas.h"

namespace frontend {

struct TextStyle {
  int px = 24;                // the font's size: its em in pixels
  Pixel colour = 0xFFFFFFFF;  // 0xAARRGGBB
  bool bold = false;
  bool mono = false;  // DejaVu Sans Mono: lines padded with spaces keep their columns
};

// True when the real font was found (looked for once).
bool party_font_found();

// The height of a line of text at `px`, and the width of `utf8` on it.
int line_height(int px);
int text_width(std::string_view utf8, const TextStyle& style);

// Draws `utf8` on one line with the line's top left at (x, y); what falls
// outside the canvas is not drawn.
void draw_text(Canvas& canvas, std::string_view utf8, int x, int y, const TextStyle& style);

// The PC's 8 x 16 glyphs, each pixel about `px` / 16 pixels square (at least
// one), in place of the font: code page 437, "?" for what it lacks.
int pc_text_width(std::string_view utf8, int px);
void draw_pc_text(Canvas& canvas, std::string_view utf8, int x, int y, const TextStyle& style);

// `utf8` cut at a character's end, with "…", to be at most `width` wide
// (whole when it fits; empty when not even "…" does).
std::string fit_text(std::string_view utf8, int width, const TextStyle& style);

}  // namespace frontend
