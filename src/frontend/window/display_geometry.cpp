/*
 * Integer layout arithmetic for the window. fit_picture finds the largest centred rectangle of a
 * given shape inside an output, and the other functions build on it: placing the picture with or
 * without the legend strip, choosing the window's first place, picking whole-number prescale
 * factors and splitting the output while results are shown.
 */
#include "frontend/window/display_geometry.h"

#include <algorithm>

namespace frontend {

Rect fit_picture(Size output, Size aspect) {
  if (output.w <= 0 || output.h <= 0 || aspect.w <= 0 || aspect.h <= 0) return {};
  Rect r;
  // Integer arithmetic, rounded to the nearest pixel; 64-bit against overflow.
  if (static_cast<long long>(output.w) * aspect.h <= static_cast<long long>(output.h) * aspect.w) {
    r.w = output.w;
    // Half the divisor is added to round: 1000 wide at 4:3 gives (6000 + 4) / 8 = 750.
    r.h = static_cast<int>((static_cast<long long>(output.w) * aspect.h * 2 + aspect.w) / (2LL * aspect.w));
  } else {
    r.h = output.h;
    r.w = static_cast<int>((static_cast<long long>(output.h) * aspect.w * 2 + aspect.h) / (2LL * aspect.h));
  }
  // At least one pixel, and never beyond the output.
  r.w = std::clamp(r.w, 1, output.w);
  r.h = std::clamp(r.h, 1, output.h);
  r.x = (output.w - r.w) / 2;
  r.y = (output.h - r.h) / 2;
  return r;
}

Size content_aspect(bool legend) {
  if (!legend) return kMonitorAspect;
  // 4/3 + 3/10 of the height: (4 x 10 + 3 x 3) / 30.
  return {kMonitorAspect.w * kStripPerHeight.h + kStripPerHeight.w * kMonitorAspect.h,
          kMonitorAspect.h * kStripPerHeight.h};
}

ContentLayout layout_content(Size output, bool legend) {
  const Rect content = fit_picture(output, content_aspect(legend));
  if (!legend) return {content, {}};
  ContentLayout layout;
  // The content is wider than 4:3, so the picture takes its full height and the strip the width
  // left over: 980 x 600 gives a 800 x 600 picture and a 180 x 600 strip.
  const Rect picture = fit_picture({content.w, content.h});
  layout.picture = {content.x, content.y + picture.y, picture.w, picture.h};
  layout.strip = {content.x + picture.w, layout.picture.y, content.w - picture.w, picture.h};
  return layout;
}

Rect initial_window(const Rect& usable, const Borders& borders, bool legend) {
  // The borders come off the usable area first; the max keeps the room non-empty on a tiny area.
  const Size room{std::max(1, usable.w - borders.left - borders.right),
                  std::max(1, usable.h - borders.top - borders.bottom)};
  const Rect inside = fit_picture(room, content_aspect(legend));
  return {usable.x + borders.left + inside.x, usable.y + borders.top + inside.y, inside.w, inside.h};
}

Size sharp_prescale(Size source, const Rect& dest) {
  if (source.w <= 0 || source.h <= 0) return {1, 1};
  // Integer division floors: a 320-wide source into 1000 pixels is enlarged 3 times.
  return {std::max(1, dest.w / source.w), std::max(1, dest.h / source.h)};
}

ResultsLayout layout_results(Size output) {
  if (output.w <= 0 || output.h <= 0) return {};
  constexpr Size kPictureShare{11, 20};
  // The width is limited to 11/20 of the output: 1920 x 1080 gives 1056 wide, fitted at 4:3 to
  // 1056 x 792.
  const Rect fit = fit_picture({std::max(1, output.w * kPictureShare.w / kPictureShare.h), output.h});
  ResultsLayout layout;
  layout.picture = {0, 0, fit.w, fit.h};
  layout.side = {fit.w, 0, output.w - fit.w, output.h};
  layout.below = {0, fit.h, fit.w, output.h - fit.h};
  return layout;
}

}  // namespace frontend
