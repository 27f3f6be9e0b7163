/*
 * Builds what the race benchmarks compare against: a saved setup in a scratch directory, NIK
 * pictures read from the data directory, and the expected screen. A NIK file holds a little-endian
 * 16-bit width and height, followed by width × height pixel bytes. RaceLayout accepts the pictures
 * only if the track is 320 × 200 and every runner frame matches loose.nik's size. screen() then
 * copies the track and draws each runner over it.
 */
#include "race_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace bench {

namespace {
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr uint8_t kTransparent = 215;

// The player count as one digit, then each player's key; 3 players gives '3', 'a', 'b', 'c'.
std::vector<uint8_t> setup_bytes(int players) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>('0' + players)};
  for (int i = 0; i < players; ++i) bytes.push_back(player_key(i));
  return bytes;
}

}  // namespace

SetupDir::SetupDir(int players) : in_dir_(dir_.path()) { dir_.write("setup.mrt", setup_bytes(players)); }

Picture read_picture(const std::string& name) {
  std::ifstream in(std::filesystem::path(MARTELO_DATA_DIR) / name, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Picture p;
  if (bytes.size() < 4) return p;
  p.width = bytes[0] | (bytes[1] << 8);
  p.height = bytes[2] | (bytes[3] << 8);
  // A file shorter than its header claims yields an empty picture, never a partial one.
  if (bytes.size() < 4 + static_cast<std::size_t>(p.width) * p.height) return Picture{};
  p.pixels.assign(bytes.begin() + 4, bytes.begin() + 4 + p.width * p.height);
  return p;
}

RaceLayout::RaceLayout(int players, int distance) : players_(players) {
  track_ = read_picture("terrain.nik");
  for (const char* name : {"1.nik", "2.nik", "3.nik", "4.nik"}) runners_.push_back(read_picture(name));
  const Picture last = read_picture("loose.nik");  // the size the driver draws with
  ok_ = track_.width == kScreenWidth && track_.height == kScreenHeight && last.width > 0;
  for (const Picture& r : runners_) ok_ = ok_ && r.width == last.width && r.height == last.height;
  if (!ok_) return;
  // With 10 players and 44-row runners, lanes start 44 - 38 = 6 rows apart.
  const int overlap = players > 8 ? 38 : players > 4 ? 24 : 0;
  lane_step_ = last.height - overlap;
  // After `distance` hits, a runner's left edge sits exactly one runner width short of the right
  // edge.
  per_hit_ = static_cast<float>(kScreenWidth - last.width) / static_cast<float>(distance);
}

std::vector<uint8_t> RaceLayout::screen(const std::vector<int>& hits) const {
  std::vector<uint8_t> s = track_.pixels;
  for (int p = 0; p < players_; ++p) {
    // The frame follows the hit count: hits 0, 4, 8 and so on show frame 0.
    const Picture& r = runners_[hits[p] % 4];
    const int x = static_cast<int>(hits[p] * static_cast<double>(per_hit_));
    const int y = lane_top(p);
    for (int j = 0; j < r.height; ++j) {
      for (int i = 0; i < r.width; ++i) {
        const uint8_t c = r.pixels[j * r.width + i];
        // Pixels past the right or bottom edge are clipped. Transparent pixels leave the track
        // showing.
        if (c != kTransparent && x + i < kScreenWidth && y + j < kScreenHeight) s[(y + j) * kScreenWidth + x + i] = c;
      }
    }
  }
  return s;
}

}  // namespace bench
