// Where the generated track puts its lines, checked against the runner
// pictures and the game's layout: lanes stacked from the top, a runner's x
// at the race distance being 320 - width.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "artgen_files.h"

namespace {

using namespace artgen_test;

bool is_white(const Rgb& c) { return c.r >= 56 && c.g >= 56 && c.b >= 56; }
bool is_dark(const Rgb& c) { return c.r + c.g + c.b < 40; }

class ArtgenTrack : public ::testing::Test {
 protected:
  Picture track = read_nik_file("terrain.nik");
  std::vector<Rgb> pal = read_palette();
  Picture start_pose = read_nik_file("1.nik");

  Rgb colour(int x, int y) const { return pal.at(track.at(x, y)); }

  // Columns that run black and white in turn down the lower half.
  std::vector<int> chequered_columns() const {
    std::vector<int> cols;
    for (int x = 0; x < track.width; ++x) {
      int changes = 0, marked = 0;
      for (int y = 100; y < 200; ++y) {
        const Rgb c = colour(x, y);
        marked += is_white(c) || is_dark(c);
        if (y > 100 && is_white(c) != is_white(colour(x, y - 1))) ++changes;
      }
      if (marked >= 95 && changes >= 20) cols.push_back(x);
    }
    return cols;
  }

  // Rows that are white almost all the way across: the lane lines.
  std::vector<int> lane_lines() const {
    std::vector<int> rows;
    for (int y = 0; y < track.height; ++y) {
      int white = 0;
      for (int x = 0; x < track.width; ++x) white += is_white(colour(x, y));
      if (white >= track.width * 9 / 10) rows.push_back(y);
    }
    return rows;
  }

  static int opaque_centre_column(const Picture& p) {
    long sum = 0, count = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y) != kTransparent) sum += x, ++count;
    return static_cast<int>(sum / count);
  }
};

TEST_F(ArtgenTrack, TheFinishLineIsWhereTheRunnersBodyStandsAtTheDistance) {
  ASSERT_EQ(track.width, 320);
  const std::vector<int> cols = chequered_columns();
  ASSERT_FALSE(cols.empty());
  EXPECT_EQ(cols.back() - cols.front() + 1, static_cast<int>(cols.size())) << "one band";
  EXPECT_LE(cols.size(), 8u);
  // At the distance the runner's bitmap spans 320 - width .. 319.
  const int arrival = 320 - start_pose.width;
  EXPECT_GE(cols.front(), arrival);
  const int body = arrival + opaque_centre_column(read_nik_file("win.nik"));
  EXPECT_LE(cols.front(), body + 1);
  EXPECT_GE(cols.back(), body - 1);
}

TEST_F(ArtgenTrack, OneHitShortOfTheDefaultDistanceNoBodyHasCrossedTheLine) {
  // The game's pixels per hit, single precision as it keeps it.
  const int distance = 30;
  const float per_hit = static_cast<float>(320 - start_pose.width) / static_cast<float>(distance);
  const int x = static_cast<int>(static_cast<double>(distance - 1) * per_hit);
  const int line = chequered_columns().front();
  for (const char* name : {"1.nik", "2.nik", "3.nik", "4.nik"})
    EXPECT_LT(x + opaque_centre_column(read_nik_file(name)), line) << name;
}

TEST_F(ArtgenTrack, TheStartLineIsJustAheadOfTheStartPosesToes) {
  int toes = 0;
  for (int y = 0; y < start_pose.height; ++y)
    for (int x = 0; x < start_pose.width; ++x)
      if (start_pose.at(x, y) != kTransparent && x > toes) toes = x;
  int line = -1;
  for (int x = 0; x < 160 && line < 0; ++x) {
    int white = 0;
    for (int y = 100; y < 200; ++y) white += is_white(colour(x, y));
    if (white >= 95) line = x;
  }
  ASSERT_GE(line, 0);
  EXPECT_GT(line, toes);
  EXPECT_LE(line, toes + 3);
}

TEST_F(ArtgenTrack, EveryRunnersFeetFallInsideALaneUpToEightPlayers) {
  const std::vector<int> lines = lane_lines();
  ASSERT_GE(lines.size(), 6u);
  int sole = 0;  // the lowest row of the figure's shoes, under the outline
  for (int y = 0; y < start_pose.height; ++y)
    for (int x = 0; x < start_pose.width; ++x)
      if (start_pose.at(x, y) != kTransparent) sole = y - 1;
  for (int players = 1; players <= 8; ++players) {
    const int step = start_pose.height - (players > 4 ? 24 : 0);
    for (int i = 0; i < players; ++i) {
      const int feet = step * i + sole;
      EXPECT_GT(feet, lines.front()) << players << " players, runner " << i;
      for (int line : lines)
        EXPECT_GE(std::abs(feet - line), 3) << players << " players, runner " << i << ", line " << line;
    }
  }
}

}  // namespace
