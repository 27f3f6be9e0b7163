#include "frontend/window/sdl/sdl_video.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "frontend/window/sdl/window_icon.h"

namespace frontend::sdl {

namespace {

// A graphics processor shows as a DRI render node.
bool has_graphics_processor() {
#ifdef __linux__
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
#else
  return true;
#endif
}

// Without a graphics processor, OpenGL is Mesa's software rasteriser: it
// loads LLVM (some 60 MB of the process) and every frame passes through it
// on its way to the X server. SDL's software renderer, its window surface
// sent by shared memory, draws the same sharp picture in a tenth of the
// memory and a third of the time. SDL_RENDER_DRIVER and
// SDL_FRAMEBUFFER_ACCELERATION in the environment still decide.
void prefer_software_rendering_without_graphics_processor() {
  if (has_graphics_processor()) return;
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

}  // namespace

Display::Display(bool legend) : legend_(legend) {
  prefer_software_rendering_without_graphics_processor();
  window_ = SDL_CreateWindow("Martelo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWindowSize.w,
                             kDefaultWindowSize.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    error_ = SDL_GetError();
    return;
  }
  const Size aspect = content_aspect(legend_);
  SDL_SetWindowMinimumSize(window_, 240 * aspect.w / aspect.h, 240);
  set_window_icon(window_);
  place_window();
  SDL_ShowWindow(window_);
  // No retrace wait: the caller paces the presents to the display's rate.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) {
    error_ = SDL_GetError();
    return;
  }
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// As large as fits the usable area of the window's display (without the
// panels and docks), centred there: a small screen never has the window
// reach past its edges.
void Display::place_window() {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  Borders borders;
  if (SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) {
    borders = {};  // not known before the window manager has framed it
  }
  const Rect r = initial_window({usable.x, usable.y, usable.w, usable.h}, borders, legend_);
  SDL_SetWindowSize(window_, r.w, r.h);
  SDL_SetWindowPosition(window_, r.x, r.y);
}

Display::~Display() {
  if (backdrop_ != nullptr) SDL_DestroyTexture(backdrop_);
  if (overlay_ != nullptr) SDL_DestroyTexture(overlay_);
  if (strip_ != nullptr) SDL_DestroyTexture(strip_);
  if (scaled_texture_ != nullptr) SDL_DestroyTexture(scaled_texture_);
  if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
  if (source_ != nullptr) SDL_DestroyTexture(source_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool Display::ensure_source(int width, int height) {
  if (source_ != nullptr && source_size_ == Size{width, height}) return true;
  if (source_ != nullptr) SDL_DestroyTexture(source_);
  source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (source_ == nullptr) return false;
  SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
  source_size_ = {width, height};
  return true;
}

bool Display::ensure_prescaled(Size size) {
  if (prescaled_ != nullptr && prescaled_size_ == size) return true;
  if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
  prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, size.w, size.h);
  if (prescaled_ == nullptr) return false;
  SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
  prescaled_size_ = size;
  return true;
}

void Display::draw() {
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  drawn_output_ = {out_w, out_h};
  const ContentLayout layout = layout_content({out_w, out_h}, legend_);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (backdrop_shown_) {
    // The results or the podium: the window's own pixels, with the picture
    // at its place among them (if any).
    if (backdrop_size_ == Size{out_w, out_h}) SDL_RenderCopy(renderer_, backdrop_, nullptr, nullptr);
    const Rect picture = picture_place({out_w, out_h});
    if (picture.w > 0) {
      draw_picture(picture);
      draw_overlay(picture, 0, picture.h);
    }
    return;
  }
  draw_picture(layout.picture);
  draw_overlay(layout.picture, 0, layout.picture.h);
  if (strip_ != nullptr && layout.strip.w > 0 && strip_texture_size_ == Size{layout.strip.w, layout.strip.h}) {
    const SDL_Rect to{layout.strip.x, layout.strip.y, layout.strip.w, layout.strip.h};
    SDL_RenderCopy(renderer_, strip_, nullptr, &to);
  }
}

void Display::draw_picture(const Rect& dest) {
  if (software_) {
    draw_scaled_here(dest);
    return;
  }
  if (source_ == nullptr || dest.w == 0) return;
  const SDL_Rect to{dest.x, dest.y, dest.w, dest.h};
  const Size factor = sharp_prescale(source_size_, dest);
  const Size enlarged{source_size_.w * factor.w, source_size_.h * factor.h};
  if (enlarged == Size{dest.w, dest.h} || !ensure_prescaled(enlarged)) {
    SDL_RenderCopy(renderer_, source_, nullptr, &to);  // whole numbers already: no smoothing
    return;
  }
  SDL_SetRenderTarget(renderer_, prescaled_);
  SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, prescaled_, nullptr, &to);
}

Size Display::strip_size() const {
  if (!ok() || !legend_) return {};
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const Rect strip = layout_content({out_w, out_h}, true).strip;
  return {strip.w, strip.h};
}

void Display::set_strip(const Pixel* pixels, Size size) {
  if (!ok() || size.w <= 0 || size.h <= 0) return;
  if (strip_ == nullptr || strip_texture_size_ != size) {
    if (strip_ != nullptr) SDL_DestroyTexture(strip_);
    strip_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, size.w, size.h);
    if (strip_ == nullptr) return;
    strip_texture_size_ = size;
  }
  SDL_UpdateTexture(strip_, nullptr, pixels, size.w * static_cast<int>(sizeof(Pixel)));
}

Size Display::picture_size() const {
  if (!ok()) return {};
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const Rect picture = picture_place({out_w, out_h});
  return {picture.w, picture.h};
}

void Display::set_overlay(const Pixel* argb, Size size, Rect used) {
  if (!ok() || size.w <= 0 || size.h <= 0) return;
  if (overlay_ == nullptr || overlay_texture_size_ != size) {
    if (overlay_ != nullptr) SDL_DestroyTexture(overlay_);
    overlay_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.w, size.h);
    if (overlay_ == nullptr) return;
    SDL_SetTextureBlendMode(overlay_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(overlay_, SDL_ScaleModeLinear);
    overlay_texture_size_ = size;
  }
  if (used.w <= 0 || used.h <= 0) used = {0, 0, size.w, size.h};
  overlay_used_ = used;
  SDL_UpdateTexture(overlay_, nullptr, argb, size.w * static_cast<int>(sizeof(Pixel)));
  overlay_shown_ = true;
}

void Display::clear_overlay() { overlay_shown_ = false; }

Rect Display::picture_place(Size output) const {
  if (backdrop_shown_) return backdrop_picture_;
  return layout_content(output, legend_).picture;
}

Size Display::output_size() const {
  if (!ok()) return {};
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  return {out_w, out_h};
}

void Display::set_backdrop(const Pixel* pixels, Size size, Rect picture) {
  if (!ok() || size.w <= 0 || size.h <= 0) return;
  if (backdrop_ == nullptr || backdrop_size_ != size) {
    if (backdrop_ != nullptr) SDL_DestroyTexture(backdrop_);
    backdrop_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, size.w, size.h);
    if (backdrop_ == nullptr) return;
    backdrop_size_ = size;
  }
  SDL_UpdateTexture(backdrop_, nullptr, pixels, size.w * static_cast<int>(sizeof(Pixel)));
  backdrop_picture_ = picture;
  backdrop_shown_ = true;
}

void Display::clear_backdrop() { backdrop_shown_ = false; }

// The overlay's used part that falls on rows [first_row, last_row) of the
// picture's place `dest`, blended there.
void Display::draw_overlay(const Rect& dest, int first_row, int last_row) {
  if (!overlay_shown_ || overlay_ == nullptr || dest.w <= 0 || dest.h <= 0) return;
  const Size o = overlay_texture_size_;
  // The rows in the overlay's pixels, rounded outwards.
  const int top = std::max(overlay_used_.y, first_row * o.h / dest.h);
  const int bottom = std::min(overlay_used_.y + overlay_used_.h, (last_row * o.h + dest.h - 1) / dest.h);
  if (bottom <= top) return;
  const SDL_Rect from{overlay_used_.x, top, overlay_used_.w, bottom - top};
  const int x0 = dest.x + overlay_used_.x * dest.w / o.w;
  const int x1 = dest.x + (overlay_used_.x + overlay_used_.w) * dest.w / o.w;
  const int y0 = dest.y + top * dest.h / o.h;
  const int y1 = dest.y + bottom * dest.h / o.h;
  const SDL_Rect to{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderCopy(renderer_, overlay_, &from, &to);
}

// Two passes through SDL's software renderer cost a whole frame's scaling
// every time; here only the rows that changed are scaled again, and SDL
// copies the picture to its place unchanged. The software renderer's texture
// is its pixels in memory, kept from one lock to the next: the rows are
// scaled straight into it (32-bit pixels: its rows are `size.w` pixels apart).
RowRange Display::draw_scaled_here(const Rect& dest) {
  const Size source = scaler_.source_size();
  if (source.w <= 0 || dest.w <= 0 || dest.h <= 0) return {};
  const Size size{dest.w, dest.h};
  bool whole = false;
  if (scaled_texture_ == nullptr || scaled_size_ != size) {
    if (scaled_texture_ != nullptr) SDL_DestroyTexture(scaled_texture_);
    scaled_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, size.w, size.h);
    if (scaled_texture_ == nullptr) return {};
    scaled_size_ = size;
    whole = true;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(scaled_texture_, nullptr, &pixels, &pitch) != 0) return {};
  RowRange rows;
  if (pitch == size.w * static_cast<int>(sizeof(Pixel))) {
    rows = scaler_.scale(static_cast<Pixel*>(pixels), size, sharp_prescale(source, dest), whole);
  }
  SDL_UnlockTexture(scaled_texture_);
  const SDL_Rect to{dest.x, dest.y, dest.w, dest.h};
  SDL_RenderCopy(renderer_, scaled_texture_, nullptr, &to);
  return rows;
}

// The software renderer draws into the window's own pixels, which keep the
// last frame: a change of a few rows (the cursor's blink) is scaled and
// copied onto them alone, not the whole frame over a cleared window. False
// when the window changed size since the last whole draw, which then follows.
bool Display::draw_changed_rows() {
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  if (drawn_output_ != Size{out_w, out_h}) return false;
  const Rect dest = picture_place({out_w, out_h});
  const Size size{dest.w, dest.h};
  if (scaled_texture_ == nullptr || scaled_size_ != size) return false;
  // An overlay of another size would blend twice where its rows, scaled,
  // reach past the changed ones.
  if (overlay_shown_ && overlay_texture_size_ != size) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(scaled_texture_, nullptr, &pixels, &pitch) != 0) return false;
  if (pitch != size.w * static_cast<int>(sizeof(Pixel))) {
    SDL_UnlockTexture(scaled_texture_);
    return false;
  }
  const RowRange rows = scaler_.scale(static_cast<Pixel*>(pixels), size, sharp_prescale(scaler_.source_size(), dest));
  SDL_UnlockTexture(scaled_texture_);
  if (!rows.empty()) {
    const SDL_Rect from{0, rows.first, size.w, rows.last - rows.first};
    const SDL_Rect to{dest.x, dest.y + rows.first, size.w, rows.last - rows.first};
    SDL_RenderCopy(renderer_, scaled_texture_, &from, &to);
    draw_overlay(dest, rows.first, rows.last);
  }
  return true;
}

void Display::present(const Pixel* pixels, int width, int height) {
  if (!ok()) return;
  if (software_) {
    scaler_.set_source(pixels, {width, height});
  } else {
    if (!ensure_source(width, height)) return;
    SDL_UpdateTexture(source_, nullptr, pixels, width * static_cast<int>(sizeof(Pixel)));
  }
  draw();
  SDL_RenderPresent(renderer_);
}

void Display::present_part(const Pixel* pixels, int width, int height, const Rect& part) {
  if (!ok()) return;
  if (software_) {
    scaler_.set_source_rows(pixels, {width, height}, part.y, part.y + part.h);
    if (!draw_changed_rows()) draw();
  } else {
    const bool fresh = source_ == nullptr || source_size_ != Size{width, height};
    if (!ensure_source(width, height)) return;
    const SDL_Rect rect = fresh ? SDL_Rect{0, 0, width, height} : SDL_Rect{part.x, part.y, part.w, part.h};
    const Pixel* first = pixels + static_cast<std::size_t>(rect.y) * width + rect.x;
    SDL_UpdateTexture(source_, &rect, first, width * static_cast<int>(sizeof(Pixel)));
    draw();
  }
  SDL_RenderPresent(renderer_);
}

void Display::refresh() {
  if (!ok()) return;
  draw();
  SDL_RenderPresent(renderer_);
}

int64_t Display::frame_interval_us() const {
  constexpr int kDefaultRefreshHz = 60;  // when the display does not say
  SDL_DisplayMode mode{};
  int hz = kDefaultRefreshHz;
  if (window_ != nullptr && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    hz = mode.refresh_rate;
  }
  return 1'000'000 / hz;
}

// Full screen is the desktop's size, where a window manager puts a window
// that asks for it. With no window manager nobody does: the window would
// stay where it was while SDL draws for the whole display, and the picture
// would be cropped. So the window is first made borderless and moved over
// the whole display itself (which a window manager then overrides with its
// own full screen), and put back as it was on the way out.
void Display::toggle_full_screen() {
  full_screen_ = !full_screen_;
  if (full_screen_) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  SDL_ShowCursor(full_screen_ ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace frontend::sdl
