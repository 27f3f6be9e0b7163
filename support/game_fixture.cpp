/*
 * Builds small data files for the game and runs the game once on a fresh machine. nik_bytes puts a
 * little-endian width and height before the pixels. title_pcx_bytes writes a 128-byte PCX header,
 * run-length rows and a trailing palette. write_game_data stores the files in a TempDir. GameRun
 * sets up a scripted keyboard feed and a console capture around a single run_game call, then
 * records the status, the output and the end time.
 */
#include "support/game_fixture.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "frontend/session/session.h"
#include "frontend/headless/key_script.h"
#include "support/console_capture.h"

namespace testing_support {

std::vector<uint8_t> nik_bytes(int16_t width, int16_t height, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> bytes(4 + pixels.size());
  // Little-endian: a width of 320 is stored as 0x40, 0x01.
  bytes[0] = static_cast<uint8_t>(width & 0xFF);
  bytes[1] = static_cast<uint8_t>((width >> 8) & 0xFF);
  bytes[2] = static_cast<uint8_t>(height & 0xFF);
  bytes[3] = static_cast<uint8_t>((height >> 8) & 0xFF);
  std::copy(pixels.begin(), pixels.end(), bytes.begin() + 4);
  return bytes;
}

// Values range from 1 to 90, so they never reach the runner colours 101 to 106; for example, (0,
// 0) gives 1 and (1, 0) gives 8.
uint8_t fixture_track_pixel(int x, int y) { return static_cast<uint8_t>(1 + (x * 7 + y * 13) % 90); }

std::vector<uint8_t> title_pcx_bytes(uint8_t colour) {
  std::vector<uint8_t> bytes(128, 0);
  bytes[0] = 0x0A;
  bytes[1] = 5;
  bytes[2] = 1;
  bytes[3] = 8;
  bytes[8] = 0x3F;  // xmax 319
  bytes[9] = 0x01;
  bytes[10] = 0xC7;  // ymax 199
  bytes[65] = 1;
  bytes[66] = 0x40;  // 320 bytes a line
  bytes[67] = 0x01;
  for (int row = 0; row < 200; ++row) {
    // Each row of 320 pixels is split into runs of at most 63, giving 63, 63, 63, 63, 63 and 5.
    // The 0xC0 bits mark a byte as a run count.
    for (int left = 320; left > 0; left -= 63) {
      const int run = left < 63 ? left : 63;
      bytes.push_back(static_cast<uint8_t>(0xC0 | run));
      bytes.push_back(colour);
    }
  }
  // A 0x0C byte introduces the 256-entry palette. Entry i holds (i & 63) * 4, so entry 70 is 24.
  bytes.push_back(0x0C);
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) bytes.push_back(static_cast<uint8_t>((i & 63) * 4));
  }
  return bytes;
}

void write_game_data(const TempDir& dir, FixtureOptions options) {
  std::vector<uint8_t> track(320 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) track[y * 320 + x] = fixture_track_pixel(x, y);
  }
  dir.write("terrain.nik", nik_bytes(320, 200, track));

  const char* names[6] = {"1.nik", "2.nik", "3.nik", "4.nik", "win.nik", "loose.nik"};
  for (int b = 0; b < 6; ++b) {
    std::vector<uint8_t> px(static_cast<std::size_t>(options.runner_width) * options.runner_height,
                            kRunnerColour[b]);
    for (int j = 0; j < options.runner_height; ++j) px[j * options.runner_width] = 215;
    dir.write(names[b], nik_bytes(options.runner_width, options.runner_height, px));
  }

  std::vector<uint8_t> pal(768);
  // For example, byte 13 is 65 & 63 = 1.
  for (int i = 0; i < 768; ++i) pal[i] = static_cast<uint8_t>((i * 5) & 63);
  dir.write("terrain.pal", pal);
  dir.write("PRESENT.PCX", title_pcx_bytes(7));
}

GameRun::GameRun(const TempDir& dir, const std::string& key_script, std::vector<std::string> args,
                 const std::function<void(pc::Machine&)>& before_run) {
  machine_ = std::make_unique<pc::Machine>(clock_);
  std::istringstream script_text(key_script);
  frontend::KeyScript script = frontend::parse_key_script(script_text);
  if (!script.error.empty()) throw std::runtime_error("bad key script: " + script.error);
  // feed lives only in this constructor, which is why the keyboard's feed is cleared before
  // returning.
  frontend::ScriptFeed feed(std::move(script.keys), clock_, machine_->keyboard);
  machine_->keyboard.set_feed(&feed);

  args.insert(args.begin(), "martelo");
  if (before_run) before_run(*machine_);
  {
    // The scope ends the capture and restores the directory once run_game returns; the output is
    // read before the capture is destroyed.
    ConsoleCapture console(machine_->console);
    InDirectory in_dir(dir.path());
    status_ = frontend::run_game(*machine_, args);
    output_ = console.text();
  }
  machine_->keyboard.set_feed(nullptr);
  // The virtual clock counts microseconds; dividing by 1000 gives milliseconds.
  end_time_ms_ = clock_.now_us() / 1000;
}

}  // namespace testing_support
