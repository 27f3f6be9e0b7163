// The WebAssembly builds write no PNG (libpng is not built for them): the
// page saves its pictures through the canvas, and the node build is for
// comparing console output and sound.
#include "frontend/files/screenshot.h"

namespace frontend {

namespace {
bool not_here(std::string& error) {
  error = "this build writes no PNG pictures";
  return false;
}
}  // namespace

bool save_vga_png(const pc::Vga&, const std::filesystem::path&, std::string& error) { return not_here(error); }

bool save_rgb_png(const uint8_t*, int, int, const std::filesystem::path&, std::string& error) {
  return not_here(error);
}

}  // namespace frontend
