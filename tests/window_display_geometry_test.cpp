// The picture's place in the window: the largest 4:3 frame, centred, and the
// whole-number enlargement of sharp scaling.
#include <gtest/gtest.h>

#include "frontend/window/display_geometry.h"

namespace frontend {
namespace {

// An output size and the rectangle fit_picture must place in it.
struct FitCase {
  Size output;
  Rect expected;
};

// The frame is the largest 4:3 rectangle, rounded and centred with integer halving. For 640×400
// the width is 400 * 4 / 3 = 533.33, so 533, and x = (640 − 533) / 2 = 53. In the 1×1 case the
// height 0.75 rounds up to 1, and a zero side gives an empty rectangle at the origin.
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

// Over a sweep of sizes the frame stays inside and touches two opposite sides. The bound |w*3 −
// h*4| ≤ 4 allows only rounding error. The centring is exactly (size − frame) / 2.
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

// Each axis gets the floor of destination over source, and never less than 1. For 320×200 into
// 1440×1080: 4.5 gives 4 and 5.4 gives 5. A zero source gives 1×1 instead of dividing by zero.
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

// The default window is itself 4:3 and 960×720, so fitting a picture into it takes the whole
// window.
TEST(Scaling, BothModesFillTheSameFrame) {
  // 320 x 200 and 720 x 400 are both shown in the whole 4:3 frame.
  const Rect frame = fit_picture(kDefaultWindowSize);
  EXPECT_EQ(frame, (Rect{0, 0, 960, 720}));
  EXPECT_EQ(kDefaultWindowSize.w * 3, kDefaultWindowSize.h * 4);
}

// The strip is as wide as 3/10 of the picture's height. For 1920×1080 the picture is 1440 and the
// strip 324, a total of 1764, centred at x = (1920 − 1764) / 2 = 78. On 1280×1024 the pair is
// width-limited: a height of 784 gives 1045 + 235 = 1280, and y = (1024 − 784) / 2 = 120.
struct LayoutCase {
  const char* name;
  Size output;
  bool legend;
  ContentLayout expected;
};

// clang-format off
const LayoutCase kLayouts[] = {
    {"NoLegendIsThePictureAlone", {960, 720}, false, {{0, 0, 960, 720}, {}}},
    // The strip is 3/10 of the picture's height, right of it.
    {"NetbookWindow", {980, 600}, true, {{0, 0, 800, 600}, {800, 0, 180, 600}}},
    {"FullHdFullScreen", {1920, 1080}, true, {{78, 0, 1440, 1080}, {1518, 0, 324, 1080}}},
    {"FiveToFourMonitor", {1280, 1024}, true, {{0, 120, 1045, 784}, {1045, 120, 235, 784}}},
};
// clang-format on

class ContentLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ContentLayouts, PutThePictureAndTheStripSideBySide) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(layout_content(c.output, c.legend), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ContentLayouts, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The picture stays 4:3 within rounding, and the strip starts where the picture ends, with the
// same height. Nothing runs past the output. The bound |strip.w*10 − picture.h*3| ≤ 20 keeps the
// strip within two pixels of 3/10 of the height.
TEST(ContentLayout, ThePictureStaysFourToThreeBesideTheStrip) {
  for (int w = 400; w <= 4000; w += 53) {
    for (int h = 240; h <= 3000; h += 47) {
      const ContentLayout l = layout_content({w, h}, true);
      ASSERT_LE(std::abs(l.picture.w * 3 - l.picture.h * 4), 4) << w << "x" << h;
      ASSERT_EQ(l.strip.x, l.picture.x + l.picture.w);
      ASSERT_EQ(l.strip.h, l.picture.h);
      ASSERT_LE(l.strip.x + l.strip.w, w);
      ASSERT_LE(l.picture.y + l.picture.h, h);
      ASSERT_LE(std::abs(l.strip.w * 10 - l.picture.h * 3), 20) << w << "x" << h;
    }
  }
}

// A screen's usable area, the window's border thickness (top first, as the 30-row title bar case
// shows), whether the strip is shown, and the expected client rectangle.
struct InitialCase {
  const char* name;
  Rect usable;
  Borders borders;
  bool legend;
  Rect expected;
};

// clang-format off
const InitialCase kInitialWindows[] = {
    {"Netbook1024x600", {0, 0, 1024, 600}, {}, true, {22, 0, 980, 600}},
    {"Netbook1024x600NoLegend", {0, 0, 1024, 600}, {}, false, {112, 0, 800, 600}},
    {"Television720p", {0, 0, 1280, 720}, {}, true, {52, 0, 1176, 720}},
    {"FullHd", {0, 0, 1920, 1080}, {}, true, {78, 0, 1764, 1080}},
    // A panel at the top (usable from row 32) and a title bar of 30 rows.
    {"Television720pWithPanelAndTitleBar", {0, 32, 1280, 688}, {30, 2, 2, 2}, true, {104, 62, 1071, 656}},
    {"PortraitScreen", {0, 0, 600, 1024}, {}, true, {0, 328, 600, 367}},
    {"SecondDisplayRightOfTheFirst", {1920, 0, 1024, 768}, {}, true, {1920, 70, 1024, 627}},
};
// clang-format on

class InitialWindows : public ::testing::TestWithParam<InitialCase> {};

// Worked case with a panel and title bar: the height available is 688 − 30 − 2 = 656 at y = 32 +
// 30 = 62. The width is 656 × (4/3 + 3/10) = 1071. It is centred in 1280 − 4, so x = 2 + (1276 −
// 1071) / 2 = 104.
TEST_P(InitialWindows, AreTheLargestThatFitTheUsableArea) {
  const InitialCase& c = GetParam();
  const Rect r = initial_window(c.usable, c.borders, c.legend);
  EXPECT_EQ(r, c.expected);
  // Never off the usable area, borders included.
  EXPECT_GE(r.x - c.borders.left, c.usable.x);
  EXPECT_GE(r.y - c.borders.top, c.usable.y);
  EXPECT_LE(r.x + r.w + c.borders.right, c.usable.x + c.usable.w);
  EXPECT_LE(r.y + r.h + c.borders.bottom, c.usable.y + c.usable.h);
}

INSTANTIATE_TEST_SUITE_P(Table, InitialWindows, ::testing::ValuesIn(kInitialWindows),
                         [](const ::testing::TestParamInfo<InitialCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frontend
