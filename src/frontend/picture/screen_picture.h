// What the VGA monitor showed, as pixels: the mode 13h window through the
// colour table, or the 80 x 25 text screen drawn with the PC's font.
//
// Text mode: 9 x 16 cells (720 x 400). The ninth column of a cell repeats the
// eighth for the line-drawing characters C0h-DFh, so their lines join; for
// the others it is background. Attribute: bits 0-3 foreground, 4-6
// background, 7 blink. The cursor is an underline on rows 13-14 of its cell,
// in the cell's foreground colour, blinking with blinking text.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/text_screen.h"
#include "pc/vga.h"

namespace frontend {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kTextWidth = pc::TextScreen::kCols * kCellWidth;    // 720
constexpr int kTextHeight = pc::TextScreen::kRows * kCellHeight;  // 400
constexpr int kCursorFirstRow = 13;
constexpr int kCursorLastRow = 14;

// Pixels as 0x00RRGGBB.
using Pixel = uint32_t;

// One of the 16 text colours, component levels 00h, 55h, AAh, FFh (brown is
// AAh, 55h, 00h).
Pixel text_colour(int index);

// The DAC's 256 colours, widened to 8 bits a component.
std::vector<Pixel> widen_palette(const pc::Palette& dac);

// Mode 13h: 320 x 200 pixels into `out`.
void render_graphics(const uint8_t* window, const pc::Palette& dac, Pixel* out);

// Text mode: 720 x 400 pixels into `out`. `blink_visible` is the blink
// phase: the cursor and blinking characters show while it is true.
void render_text(const pc::TextScreen::Snapshot& screen, bool blink_visible, Pixel* out);

// One cell of the text screen into the 720 x 400 picture `out`: a blink of
// the cursor redraws its cell alone.
void render_text_cell(const pc::TextScreen::Snapshot& screen, bool blink_visible, int row, int col, Pixel* out);

// A character's attribute blinks: the blink phase then changes more cells
// than the cursor's.
bool has_blinking_text(const pc::TextScreen::Snapshot& screen);

// Pixels to RGB bytes, 3 a pixel.
std::vector<uint8_t> to_rgb(const Pixel* pixels, std::size_t count);

// Saves what the VGA shows as PNG: 320 x 200 in graphics mode, 720 x 400 in
// text mode. False with `error` set when the file cannot be written. (In
// screen_png.cpp: a build without libpng leaves it out.)
bool save_screen_png(const pc::Vga& vga, const std::filesystem::path& file, std::string& error);

// A free name for a screenshot in `dir`: martelo-YYYYMMDD-HHMMSS.png, or
// with -2, -3 ... added when that is taken.
std::filesystem::path screenshot_path(const std::filesystem::path& dir, const std::tm& local_time);

}  // namespace frontend
