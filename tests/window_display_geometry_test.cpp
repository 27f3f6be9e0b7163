// The picture's place in the window: the largest 4:3 frame, centred, and the
// whole-number enlargement of sharp scaling.
#include <gtest/gtest.h>

#include "frontend/window/display_geometry.h"

namespace frontend {
namespace {

struct FitCase {
  Size output;
  Rect expected;
};

TEST(Scaling, FitsTheMonitorShapeWithBars) {
  const FitCase cases[] = {
      {{960, 720}, {0, 0, 960, 720}},      // exactly 4:3
      {{1280, 1024}, {0, 32, 1280, 960}},  // 5:4: bars above and below
      {{1920, 1080}, {240, 0, 1440, 1080}},  // 16:9: bars left and right
      {{640, 400}, {53, 0, 533, 400}},     // 533.33 rounds to 533
      {{100, 100}, {0, 12, 100, 75}},
      {{3, 1000}, {0, 499, 3, 2}},         // 2.25 rounds to 2
      {{1, 1}, {0, 0, 1, 1}},
      {{0, 720}, {0, 0, 0, 0}},
      {{960, 0}, {0, 0, 0, 0}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(fit_picture(c.output), c.expected) << c.output.w << "x" << c.output.h;
  }
}

TEST(Scaling, FitKeepsFourToThreeWithinAPixel) {
  for (int w = 200; w <= 4000; w += 37) {
    for (int h = 150; h <= 3000; h += 41) {
      const Rect r = fit_picture({w, h});
      ASSERT_LE(r.w, w);
      ASSERT_LE(r.h, h);
      ASSERT_TRUE(r.w == w || r.h == h) << w << "x" << h;  // touches two sides
      ASSERT_LE(std::abs(r.w * 3 - r.h * 4), 4) << w << "x" << h;
      ASSERT_EQ(r.x, (w - r.w) / 2);
      ASSERT_EQ(r.y, (h - r.h) / 2);
    }
  }
}

struct PrescaleCase {
  Size source;
  Rect dest;
  Size expected;
};

TEST(Scaling, SharpPrescaleIsTheWholeNumbersThatFit) {
  const PrescaleCase cases[] = {
      {{320, 200}, {0, 0, 960, 720}, {3, 3}},      // 3 x 3.6
      {{320, 200}, {0, 0, 1440, 1080}, {4, 5}},    // 4.5 x 5.4
      {{320, 200}, {0, 0, 1600, 1200}, {5, 6}},    // exact: no smoothing needed
      {{720, 400}, {0, 0, 960, 720}, {1, 1}},
      {{720, 400}, {0, 0, 1440, 1080}, {2, 2}},
      {{320, 200}, {0, 0, 200, 150}, {1, 1}},      // smaller than the source: at least 1
      {{0, 0}, {0, 0, 960, 720}, {1, 1}},
  };
  for (const PrescaleCase& c : cases) {
    EXPECT_EQ(sharp_prescale(c.source, c.dest), c.expected) << c.source.w << "x" << c.source.h;
  }
}

TEST(Scaling, BothModesFillTheSameFrame) {
  // 320 x 200 and 720 x 400 are both shown in the whole 4:3 frame.
  const Rect frame = fit_picture(kDefaultWindowSize);
  EXPECT_EQ(frame, (Rect{0, 0, 960, 720}));
  EXPECT_EQ(kDefaultWindowSize.w * 3, kDefaultWindowSize.h * 4);
}

}  // namespace
}  // namespace frontend
