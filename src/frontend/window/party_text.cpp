/*
 * Measures and draws text with cairo in the DejaVu fonts or, when fontconfig does not match that
 * family, with the scaled-up PC glyphs. party_font_found settles once which path every later call
 * takes, so line_height, text_width and draw_text always use the same metrics. Measuring goes
 * through a per-thread 1 x 1 cairo context, while drawing rasterises each string's coverage on its
 * own A8 surface and blends it into the canvas. fit_text shortens a string one code point at a
 * time until it fits with an ellipsis.
 */
#include "frontend/window/party_text.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "frontend/picture/font_8x16.h"
#include "frontend/picture/glyph.h"
#include "pc/cp437.h"

namespace frontend {

namespace {

constexpr const char* kFamily = "DejaVu Sans";
constexpr const char* kMonoFamily = "DejaVu Sans Mono";

// Counts the font as found only when fontconfig's best match has exactly this family name, because
// fontconfig returns its nearest match instead of failing.
bool look_for_font() {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
  if (pattern == nullptr) return false;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool found = false;
  if (match != nullptr) {
    FcChar8* family = nullptr;
    found = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string_view(reinterpret_cast<const char*>(family)) == kFamily;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  if (!found) {
    std::fprintf(stderr,
                 "martelo: font \"%s\" not found (Debian: fonts-dejavu-core); the party's words use the PC's font\n",
                 kFamily);
  }
  return found;
}

// A context on a 1 x 1 surface, for measuring.
struct Measure {
  // The surface is made before the context because members initialise in declaration order; the
  // destructor releases them the other way round.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  ~Measure() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

void set_font(cairo_t* cr, int px, bool bold, bool mono = false) {
  cairo_select_font_face(cr, mono ? kMonoFamily : kFamily, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, px);
}

cairo_t* measuring(int px, bool bold, bool mono = false) {
  // Each thread gets its own context, made on first use and kept, so the font is set again on
  // every call.
  thread_local Measure measure;
  set_font(measure.cr, px, bold, mono);
  return measure.cr;
}

// The PC's font in place of the real one: glyphs `scale` times, about `px`.
int glyph_scale(int px) { return std::max(1, (px + kGlyphHeight / 2) / kGlyphHeight); }

}  // namespace

int pc_text_width(std::string_view utf8, int px) {
  // One glyph cell per byte of the converted text, each kGlyphWidth times the scale wide.
  return static_cast<int>(pc::utf8_text_to_cp437(utf8).size()) * kGlyphWidth * glyph_scale(px);
}

void draw_pc_text(Canvas& canvas, std::string_view utf8, int x, int y, const TextStyle& style) {
  // glyph_scale rounds px over the glyph height to the nearest whole scale, at least 1: with
  // 16-row glyphs, px 24 gives (24 + 8) / 16 = 2 and px 20 gives 1.
  const int scale = glyph_scale(style.px);
  const std::string text = pc::utf8_text_to_cp437(utf8);
  // Drawn on a small opaque patch, then blended: draw_glyph writes pixels.
  const Size size{static_cast<int>(text.size()) * kGlyphWidth * scale, kGlyphHeight * scale};
  std::vector<Pixel> patch(static_cast<std::size_t>(size.w) * size.h, 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    draw_glyph(static_cast<uint8_t>(text[i]), static_cast<int>(i) * kGlyphWidth * scale, 0, scale, 0xFFFFFF, size.w,
               size.h, patch.data());
  }
  for (int py = 0; py < size.h; ++py) {
    for (int px = 0; px < size.w; ++px) {
      // Any non-zero pixel left in the patch is blended in the style's colour, so the patch's
      // background never reaches the canvas.
      if (patch[static_cast<std::size_t>(py) * size.w + px] != 0) canvas.blend(x + px, y + py, style.colour);
    }
  }
}

bool party_font_found() {
  // A static local, so the lookup and its single warning line happen on the first call only.
  static const bool found = look_for_font();
  return found;
}

int line_height(int px) {
  if (!party_font_found()) return kGlyphHeight * glyph_scale(px);
  cairo_font_extents_t extents{};
  cairo_font_extents(measuring(px, false), &extents);
  // Measured at the regular weight whatever the style, so bold and regular lines of one size share
  // a height.
  return static_cast<int>(std::ceil(extents.ascent + extents.descent));
}

int text_width(std::string_view utf8, const TextStyle& style) {
  if (!party_font_found()) return pc_text_width(utf8, style.px);
  const std::string text(utf8);
  cairo_text_extents_t extents{};
  cairo_text_extents(measuring(style.px, style.bold, style.mono), text.c_str(), &extents);
  // Uses the pen's advance rather than the ink's extent; draw_text's pad covers ink that reaches
  // past it.
  return static_cast<int>(std::ceil(extents.x_advance));
}

void draw_text(Canvas& canvas, std::string_view utf8, int x, int y, const TextStyle& style) {
  if (utf8.empty()) return;
  if (!party_font_found()) {
    draw_pc_text(canvas, utf8, x, y, style);
    return;
  }
  // The words' coverage rasterised by cairo on a patch of their own, then
  // blended in the style's colour: the canvas keeps straight alpha.
  const int height = line_height(style.px);
  const int pad = style.px / 4 + 2;  // overhangs (italic-like tails, accents)
  const int width = text_width(utf8, style) + 2 * pad;
  const Size canvas_size = canvas.size();
  // Nothing is rasterised when the padded patch lies wholly outside the canvas.
  if (x - pad >= canvas_size.w || y >= canvas_size.h || x + width - pad <= 0 || y + height <= 0) return;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(surface);
  set_font(cr, style.px, style.bold, style.mono);
  cairo_font_extents_t extents{};
  cairo_font_extents(cr, &extents);
  // The baseline at the rounded ascent puts the line's top at y, matching line_height.
  cairo_move_to(cr, pad, std::round(extents.ascent));
  const std::string text(utf8);
  cairo_show_text(cr, text.c_str());
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows are read by the surface's stride, which can be wider than the patch.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      const uint8_t coverage = data[static_cast<std::size_t>(py) * stride + px];
      // Subtracting pad undoes the patch's left padding, so the pen starts at x.
      if (coverage != 0) canvas.blend(x - pad + px, y + py, style.colour, coverage);
    }
  }
  cairo_surface_destroy(surface);
}

std::string fit_text(std::string_view utf8, int width, const TextStyle& style) {
  // Example: if "Alexandra" is too wide, "Alexandr…", "Alexand…" and so on are measured until one
  // fits.
  if (text_width(utf8, style) <= width) return std::string(utf8);
  static constexpr std::string_view kEllipsis = "\u2026";
  std::size_t end = utf8.size();
  while (end > 0) {
    // Back one code point: over continuation bytes to its lead byte.
    do {
      --end;
    } while (end > 0 && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80);
    std::string cut(utf8.substr(0, end));
    cut += kEllipsis;
    if (text_width(cut, style) <= width) return cut;
  }
  // Empty when even the lone ellipsis is wider than width.
  return text_width(kEllipsis, style) <= width ? std::string(kEllipsis) : std::string();
}

}  // namespace frontend
