// Where the PC's picture goes in a window: the monitor's 4:3 shape, sharp
// pixels. Mode 13h's 320 x 200 and text mode's 720 x 400 both filled a 4:3
// monitor, so their pixels were taller than wide.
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

// The largest rectangle of the monitor's shape that fits `output`, centred
// (black bars on the two other sides). Empty for an empty output.
Rect fit_picture(Size output, Size aspect = kMonitorAspect);

// The whole-number enlargement of `source` for the first step of sharp
// scaling into `dest`: as large as fits in each direction, at least 1.
Size sharp_prescale(Size source, const Rect& dest);

}  // namespace frontend
