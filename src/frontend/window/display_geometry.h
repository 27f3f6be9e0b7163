// Where the PC's picture goes in a window: the monitor's 4:3 shape, sharp
// pixels. Mode 13h's 320 x 200 and text mode's 720 x 400 both filled a 4:3
// monitor, so their pixels were taller than wide.
//
// With the legend (who is who, see legend.h) the window's content is the
// picture and a strip beside it, on the right where the runners finish; the
// picture stays 4:3 and untouched.
//
// Sharp scaling: the picture is first enlarged by whole numbers (nearest
// pixel), then smoothed down to its place, so every source pixel comes out
// the same size and only its edges are blended.
#pragma once

namespace frontend {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  int w = 0;
  int h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

constexpr Size kMonitorAspect{4, 3};
// The window's first size: 320 x 200 three times, at 4:3.
constexpr Size kDefaultWindowSize{960, 720};

// The legend strip's width: 3/10 of the picture's height (27 characters of
// the 8 x 16 font beside a 720-row picture).
constexpr Size kStripPerHeight{3, 10};

// The largest rectangle of the monitor's shape that fits `output`, centred
// (black bars on the two other sides). Empty for an empty output.
Rect fit_picture(Size output, Size aspect = kMonitorAspect);

// The shape of the window's content: the picture's 4:3, or with the legend
// 4:3 plus the strip (49:30).
Size content_aspect(bool legend);

// Where the picture and the legend strip go in `output`: the content as
// large as fits, centred; the strip right of the picture (empty without the
// legend).
struct ContentLayout {
  Rect picture;
  Rect strip;
  friend bool operator==(const ContentLayout&, const ContentLayout&) = default;
};
ContentLayout layout_content(Size output, bool legend);

// What the window manager adds round a window.
struct Borders {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// The window's first place and size: the largest content that fits the
// display's usable area (less the panels and docks, and the window's own
// borders), centred in it; never off the screen. A 1024 x 600 netbook gives
// 980 x 600 with the legend, a 1280 x 720 television 1176 x 720.
Rect initial_window(const Rect& usable, const Borders& borders, bool legend);

// The whole-number enlargement of `source` for the first step of sharp
// scaling into `dest`: as large as fits in each direction, at least 1.
Size sharp_prescale(Size source, const Rect& dest);

// While the results are up the game's text screen is smaller, at the top
// left (11/20 of the output's width at most, 4:3), and the window's own
// results take the rest: the column right of the picture and the band
// under it.
struct ResultsLayout {
  Rect picture;
  Rect side;   // right of the picture, the output's whole height
  Rect below;  // under the picture, its width
  friend bool operator==(const ResultsLayout&, const ResultsLayout&) = default;
};
ResultsLayout layout_results(Size output);

}  // namespace frontend
