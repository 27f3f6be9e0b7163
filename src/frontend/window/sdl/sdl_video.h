// The window and its picture: a 4:3 frame with black bars, sharp pixels
// (whole-number enlargement, nearest pixel, then a smoothing step down to the
// frame), presented at most at the display's refresh rate. The present never
// waits for the display's retrace: the thread that presents also takes the
// keys, and a press must not wait for a frame. A graphics processor scales
// the picture; with SDL's software renderer it is scaled on the processor
// (SharpScaler), only the rows that changed. With the legend, a strip of
// the frontend's own pixels goes beside the picture (display_geometry.h).
// The party's overlay (its cards, tags and banners) is blended over the
// picture's place on the screen; the picture underneath, and every
// screenshot, stays the game's own.
#pragma once

#include <SDL.h>

#include <string>

#include "frontend/window/display_geometry.h"
#include "frontend/picture/screen_picture.h"
#include "frontend/window/sharp_scaler.h"

namespace frontend::sdl {

class Display {
 public:
  // Opens the window, as large as fits the display (with room for the
  // legend strip when `legend`); on failure `ok()` is false and `error()`
  // says why.
  explicit Display(bool legend);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  Uint32 window_id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

  // Shows `pixels` (width x height) and presents the frame.
  void present(const Pixel* pixels, int width, int height);
  // The same, when only `part` of `pixels` differs from the last picture
  // shown (the text cursor's cell): only that part is drawn again.
  void present_part(const Pixel* pixels, int width, int height, const Rect& part);
  // Presents the last picture again (after a resize or an expose).
  void refresh();
  // The legend strip's size in pixels now (empty without the legend), and
  // its pixels, shown from the next present.
  Size strip_size() const;
  void set_strip(const Pixel* pixels, Size size);
  // The picture's size on the screen now, in the renderer's pixels (the
  // size an overlay is best drawn at).
  Size picture_size() const;
  // Blends `argb` (0xAARRGGBB, not premultiplied) of `size` over the
  // picture, scaled to its place when the sizes differ, from the next
  // present on; only `used` (in the overlay's pixels; empty: all of it) has
  // anything to show. clear_overlay() takes it away.
  void set_overlay(const Pixel* argb, Size size, Rect used = {});
  void clear_overlay();
  // The renderer's output size now.
  Size output_size() const;
  // While the results or the podium are up: `pixels` (opaque, the output's
  // size) cover the window instead of the legend strip, and the game's
  // picture, with the overlay, goes to `picture` among them (nowhere when
  // empty). clear_backdrop() puts the picture and its strip back.
  void set_backdrop(const Pixel* pixels, Size size, Rect picture);
  void clear_backdrop();
  void toggle_full_screen();
  // The display's frame time, the shortest time between two presents.
  int64_t frame_interval_us() const;

 private:
  bool ensure_source(int width, int height);
  bool ensure_prescaled(Size size);
  void draw();
  void draw_picture(const Rect& dest);
  RowRange draw_scaled_here(const Rect& dest);
  bool draw_changed_rows();
  void place_window();
  void draw_overlay(const Rect& dest, int first_row, int last_row);
  Rect picture_place(Size output) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;     // the VGA's picture, 1:1
  SDL_Texture* prescaled_ = nullptr;  // enlarged by whole numbers
  Size source_size_;
  Size prescaled_size_;
  // With the software renderer: the picture scaled to its place.
  bool software_ = false;
  SharpScaler scaler_;
  SDL_Texture* scaled_texture_ = nullptr;
  Size scaled_size_;
  Size drawn_output_;  // the window's size at the last whole draw
  bool full_screen_ = false;
  Rect windowed_;  // the window's place before full screen
  bool legend_ = false;
  SDL_Texture* strip_ = nullptr;
  Size strip_texture_size_;
  SDL_Texture* overlay_ = nullptr;
  Size overlay_texture_size_;
  Rect overlay_used_;
  bool overlay_shown_ = false;
  SDL_Texture* backdrop_ = nullptr;
  Size backdrop_size_;
  Rect backdrop_picture_;
  bool backdrop_shown_ = false;
  std::string error_;
};

}  // namespace frontend::sdl
