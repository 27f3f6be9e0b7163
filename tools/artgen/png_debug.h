// Debug views of the artwork as PNG pictures, to look at while drawing: each
// picture through the palette, scaled up, and mock-ups of the race screen.
#pragma once

#include <filesystem>
#include <string>

#include "canvas.h"
#include "palette.h"

namespace artgen {

bool write_png(const Canvas& picture, const Palette& palette, const std::filesystem::path& file,
               std::string& error);

// Writes every picture and the race mock-ups into `dir`.
bool write_debug_pngs(const std::filesystem::path& dir, std::string& error);

}  // namespace artgen
