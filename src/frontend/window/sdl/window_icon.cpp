#include "frontend/window/sdl/window_icon.h"

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace frontend::sdl {

// The 64 x 64 PNG of the installed icon theme, embedded at build time.
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngBytes;

void set_window_icon(SDL_Window* window) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, kWindowIconPng, kWindowIconPngBytes)) return;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return;
  }
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  // SDL copies the pixels, so the surface only borrows them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace frontend::sdl
