#include "icon.h"

#include <png.h>

#include <algorithm>
#include <cstddef>

#include "atomic_file.h"
#include "canvas.h"
#include "palette.h"
#include "runner.h"

namespace artgen {

namespace {

// The runner stands 0.84 to 0.9 of the icon's height. It is drawn at a whole
// scale, so the number of samples per icon pixel (8 or more along each side)
// is the first that brings its height into that range.
int samples_per_pixel(int size) {
  int samples = 8;
  while (samples < 24) {
    const int side = size * samples;
    const int runner_height = side * 9 / 10 / kRunnerHeight * kRunnerHeight;
    if (runner_height * 100 >= side * 84) break;
    ++samples;
  }
  return samples;
}

// The badge and its runner, `side` pixels square, in the game's palette,
// transparent round the disc; the runner's outline `outline` pixels thick.
Canvas draw_badge(int side, int outline) {
  Canvas badge(side, side, pal::kTransparent);
  const Point centre{side * kSub / 2, side * kSub / 2};
  const int32_t radius = side * kSub * 15 / 32;
  badge.disc(centre, radius, pal::kTerracotta[2]);
  badge.disc(centre, radius - side * kSub / 28, pal::kTerracotta[7]);

  const int scale = std::max(1, side * 9 / 10 / kRunnerHeight);
  Canvas runner = draw_runner(RunnerPicture::kRun1, scale);
  for (int ring = 1; ring < outline; ++ring) runner.outline(pal::kTransparent, pal::kOutline);
  badge.blit(runner, (side - runner.width()) / 2, (side - runner.height()) / 2, pal::kTransparent);
  return badge;
}

}  // namespace

RgbaPicture draw_icon(int size) {
  // The outline half an icon pixel thick, so that the runner stands out
  // from the disc at every size.
  const int samples = samples_per_pixel(size);
  const Canvas big = draw_badge(size * samples, samples / 2);
  const Palette& palette = game_palette();
  RgbaPicture icon{size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The average colour of the opaque samples, and their share as alpha.
      int sum[3] = {0, 0, 0};
      int opaque = 0;
      for (int j = 0; j < samples; ++j) {
        for (int i = 0; i < samples; ++i) {
          const uint8_t c = big.at(x * samples + i, y * samples + j);
          if (c == pal::kTransparent) continue;
          for (int k = 0; k < 3; ++k) sum[k] += widen_component(palette[c * 3 + k]);
          ++opaque;
        }
      }
      uint8_t* out = &icon.rgba[(static_cast<size_t>(y) * size + x) * 4];
      for (int k = 0; k < 3; ++k) out[k] = opaque ? static_cast<uint8_t>((sum[k] + opaque / 2) / opaque) : 0;
      const int all = samples * samples;
      out[3] = static_cast<uint8_t>((opaque * 255 + all / 2) / all);
    }
  }
  return icon;
}

Bytes encode_png_rgba(const RgbaPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.size);
  image.height = static_cast<png_uint_32>(picture.size);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t length = 0;
  if (!png_image_write_get_memory_size(image, length, 0, picture.rgba.data(), 0, nullptr)) return {};
  Bytes bytes(length);
  if (!png_image_write_to_memory(&image, bytes.data(), &length, 0, picture.rgba.data(), 0, nullptr)) return {};
  bytes.resize(length);
  return bytes;
}

bool write_icons(const std::filesystem::path& dir, std::string& error) {
  for (int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path apps = dir / name / "apps";
    std::error_code ec;
    std::filesystem::create_directories(apps, ec);
    const Bytes png = encode_png_rgba(draw_icon(size));
    if (png.empty()) {
      error = "cannot encode the " + name + " icon";
      return false;
    }
    if (!write_file_atomically(apps / "martelo.png", png, error)) return false;
  }
  return true;
}

}  // namespace artgen
