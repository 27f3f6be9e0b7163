#include "png_debug.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <vector>

#include "runner.h"
#include "title.h"
#include "track.h"

namespace artgen {

namespace {

// The libpng calls, in a frame of their own that holds no C++ object:
// libpng reports an error by a longjmp back to the setjmp here, which then
// skips no destructor and finds no variable of the caller clobbered.
bool encode_png(png_structp png, png_infop info, std::FILE* f, const uint8_t* rgb, int width, int height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool write_png(const Canvas& picture, const Palette& palette, const std::filesystem::path& file, std::string& error) {
  std::vector<uint8_t> rgb(static_cast<size_t>(picture.width()) * picture.height() * 3);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const uint8_t c = picture.at(x, y);
      const size_t at = (static_cast<size_t>(y) * picture.width() + x) * 3;
      for (int k = 0; k < 3; ++k) rgb[at + k] = widen_component(palette[c * 3 + k]);
    }
  }
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    error = "cannot create " + file.string();
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool encoded = png && info && encode_png(png, info, f, rgb.data(), picture.width(), picture.height());
  png_destroy_write_struct(&png, &info);
  if (!encoded) {
    std::fclose(f);
    error = "cannot encode " + file.string();
    return false;
  }
  return std::fclose(f) == 0;
}

namespace {

// The race screen as the game lays it out: `players` runners stacked from
// the top, (height - overlap) rows apart, at `x` positions along the track.
Canvas race_mockup(int players, int overlap, int step_of_player) {
  Canvas screen = draw_track();
  const int distance = 30;
  for (int i = 0; i < players; ++i) {
    const int hits = (i * step_of_player + 3 * i) % (distance + 1);
    const int x = hits * (320 - kRunnerWidth) / distance;
    RunnerPicture picture = kAllRunnerPictures[static_cast<size_t>(hits % 4)];
    if (hits == distance) picture = i == 0 ? RunnerPicture::kWinner : RunnerPicture::kTired;
    screen.blit(draw_runner(picture), x, (kRunnerHeight - overlap) * i, pal::kTransparent);
  }
  return screen;
}

}  // namespace

bool write_debug_pngs(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const Palette& palette = game_palette();
  // All six runners side by side, scaled up, on a grey and on the track colour.
  Canvas sheet(kRunnerWidth * 6 + 7, kRunnerHeight * 2 + 3, pal::kGrey[8]);
  sheet.fill_rect(0, kRunnerHeight + 2, sheet.width(), sheet.height(), pal::kTerracotta[6]);
  for (size_t i = 0; i < kAllRunnerPictures.size(); ++i) {
    const Canvas r = draw_runner(kAllRunnerPictures[i]);
    const int x = 1 + static_cast<int>(i) * (kRunnerWidth + 1);
    sheet.blit(r, x, 1, pal::kTransparent);
    sheet.blit(r, x, kRunnerHeight + 2, pal::kTransparent);
  }
  if (!write_png(Canvas::scaled(sheet, 6), palette, dir / "runners.png", error)) return false;
  if (!write_png(Canvas::scaled(draw_runner(RunnerPicture::kRun1, 4), 2), palette, dir / "runner_big.png", error))
    return false;
  if (!write_png(Canvas::scaled(draw_track(), 3), palette, dir / "terrain.png", error)) return false;
  if (!write_png(Canvas::scaled(draw_title(), 3), palette, dir / "title.png", error)) return false;
  if (!write_png(Canvas::scaled(race_mockup(4, 0, 7), 3), palette, dir / "race_4.png", error)) return false;
  if (!write_png(Canvas::scaled(race_mockup(8, 24, 5), 3), palette, dir / "race_8.png", error)) return false;
  if (!write_png(Canvas::scaled(race_mockup(20, 38, 11), 3), palette, dir / "race_20.png", error)) return false;
  return true;
}

}  // namespace artgen
