// What the window and the terminal spend on a frame: turning the VGA into
// pixels, noticing a change, drawing half blocks, and resampling one audio
// buffer of the card.
#include <benchmark/benchmark.h>

#include <vector>

#include "frontend/sound/resampler.h"
#include "frontend/picture/screen_picture.h"
#include "frontend/picture/screen_watch.h"
#include "frontend/window/sharp_scaler.h"
#include "frontend/terminal/half_block.h"
#include "pc/bus.h"
#include "pc/vga.h"

namespace {

void fill_window(pc::Vga& vga) {
  for (std::size_t i = 0; i < pc::Vga::kShownSize; ++i) vga.window()[i] = static_cast<uint8_t>(i * 7 + i / 320);
}

void BM_RenderGraphics(benchmark::State& state) {
  pc::PortBus bus;
  pc::Vga vga(bus);
  fill_window(vga);
  std::vector<frontend::Pixel> out(pc::Vga::kShownSize);
  for (auto _ : state) {
    frontend::render_graphics(vga.window(), vga.dac(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RenderGraphics);

void BM_RenderText(benchmark::State& state) {
  pc::PortBus bus;
  pc::Vga vga(bus);
  for (int i = 0; i < 80 * 24; ++i) vga.text().teletype(static_cast<uint8_t>('A' + i % 26));
  const auto snapshot = vga.text().snapshot();
  std::vector<frontend::Pixel> out(static_cast<std::size_t>(frontend::kTextWidth) * frontend::kTextHeight);
  for (auto _ : state) {
    frontend::render_text(snapshot, true, out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RenderText);

// The window's idle cost per look: an unchanged graphics picture.
void BM_ScreenWatchUnchanged(benchmark::State& state) {
  pc::PortBus bus;
  pc::Vga vga(bus);
  vga.set_mode(pc::Vga::kGraphicsMode);
  fill_window(vga);
  frontend::ScreenWatch watch;
  watch.changed(vga, true);
  for (auto _ : state) benchmark::DoNotOptimize(watch.changed(vga, true));
}
BENCHMARK(BM_ScreenWatchUnchanged);

// A 120 x 40 terminal: the first frame, and a frame where one runner moved.
void BM_HalfBlockFullFrame(benchmark::State& state) {
  pc::PortBus bus;
  pc::Vga vga(bus);
  fill_window(vga);
  std::vector<frontend::Pixel> pixels(pc::Vga::kShownSize);
  frontend::render_graphics(vga.window(), vga.dac(), pixels.data());
  for (auto _ : state) {
    frontend::terminal::HalfBlockCanvas canvas;
    benchmark::DoNotOptimize(canvas.draw(pixels.data(), 320, 200, 120, 40));
  }
}
BENCHMARK(BM_HalfBlockFullFrame);

void BM_HalfBlockRunnerMoved(benchmark::State& state) {
  std::vector<frontend::Pixel> pixels(pc::Vga::kShownSize, 0x884422);
  frontend::terminal::HalfBlockCanvas canvas;
  canvas.draw(pixels.data(), 320, 200, 120, 40);
  int x = 0;
  for (auto _ : state) {
    // A 20 x 40 block steps right by 8 pixels, as a runner does.
    for (int y = 60; y < 100; ++y) {
      for (int dx = 0; dx < 20; ++dx) pixels[y * 320 + (x + dx) % 320] = 0x884422;
      for (int dx = 0; dx < 20; ++dx) pixels[y * 320 + (x + 8 + dx) % 320] = 0x2244CC;
    }
    x = (x + 8) % 300;
    benchmark::DoNotOptimize(canvas.draw(pixels.data(), 320, 200, 120, 40));
  }
}
BENCHMARK(BM_HalfBlockRunnerMoved);

// The window without a graphics processor: the picture sharp-scaled to the
// default window (320 x 200 to 960 x 720), whole, and after a runner's step.
void BM_SharpScaleWhole(benchmark::State& state) {
  std::vector<frontend::Pixel> pixels(pc::Vga::kShownSize);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<frontend::Pixel>(i * 2654435761u) & 0xFFFFFF;
  std::vector<frontend::Pixel> out(960 * 720);
  frontend::SharpScaler scaler;
  scaler.set_source(pixels.data(), {320, 200});
  for (auto _ : state) {
    benchmark::DoNotOptimize(scaler.scale(out.data(), {960, 720}, {3, 3}, true));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SharpScaleWhole);

void BM_SharpScaleRunnerStep(benchmark::State& state) {
  std::vector<frontend::Pixel> pixels(pc::Vga::kShownSize, 0x884422);
  std::vector<frontend::Pixel> out(960 * 720);
  frontend::SharpScaler scaler;
  scaler.set_source(pixels.data(), {320, 200});
  scaler.scale(out.data(), {960, 720}, {3, 3});
  int x = 0;
  for (auto _ : state) {
    // A 28 x 44 runner steps right by 8 pixels.
    for (int y = 60; y < 104; ++y) {
      for (int dx = 0; dx < 28; ++dx) pixels[y * 320 + (x + dx) % 320] = 0x884422;
      for (int dx = 0; dx < 28; ++dx) pixels[y * 320 + (x + 8 + dx) % 320] = 0x2244CC;
    }
    x = (x + 8) % 280;
    scaler.set_source(pixels.data(), {320, 200});
    benchmark::DoNotOptimize(scaler.scale(out.data(), {960, 720}, {3, 3}));
  }
}
BENCHMARK(BM_SharpScaleRunnerStep);

// One device buffer (512 frames at 48 kHz) from a source at 41,160 Hz.
void BM_ResampleBuffer(benchmark::State& state) {
  frontend::LinearResampler resampler([](int16_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n * 2; ++i) out[i] = static_cast<int16_t>(i * 37);
  });
  std::vector<int16_t> out(512 * 2);
  for (auto _ : state) {
    resampler.fill(out.data(), 512, 41'160, 48'000);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ResampleBuffer);

}  // namespace
