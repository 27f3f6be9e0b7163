#include "frontend/files/screenshot.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "frontend/files/replacing_file.h"
#include "pc/vga.h"

namespace frontend {

namespace {

// The libpng calls, in a frame of their own that holds no C++ object:
// libpng reports an error by a longjmp back to the setjmp here, which then
// skips no destructor and finds no variable of the caller clobbered.
bool encode_png(png_structp png, png_infop info, std::FILE* f, const uint8_t* rgb, int width, int height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * width * 3));
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool save_rgb_png(const uint8_t* rgb, int width, int height, const std::filesystem::path& file, std::string& error) {
  ReplacingFile out;
  if (!out.open(file, error)) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  const bool encoded = png != nullptr && info != nullptr && encode_png(png, info, out.get(), rgb, width, height);
  png_destroy_write_struct(&png, &info);
  if (!encoded) {
    out.abandon();
    error = "cannot write " + file.string();
    return false;
  }
  return out.commit(error);
}

bool save_vga_png(const pc::Vga& vga, const std::filesystem::path& file, std::string& error) {
  const pc::Palette dac = vga.dac();
  const uint8_t* window = vga.window();
  std::vector<uint8_t> rgb(pc::Vga::kShownSize * 3);
  for (std::size_t i = 0; i < pc::Vga::kShownSize; ++i) {
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = widen_dac_component(dac[window[i] * 3 + c]);
  }
  return save_rgb_png(rgb.data(), pc::Vga::kWidth, pc::Vga::kHeight, file, error);
}

}  // namespace frontend
