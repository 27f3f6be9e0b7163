#include "frontend/party/race_chart.h"

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "frontend/files/replacing_file.h"

// Read by LeakSanitizer, when the program is built with it: fontconfig,
// which cairo asks for the labels' font, keeps some of what it loads until
// the program ends and never frees it. Not ours to free (other code in the
// process may use fontconfig), so it is named here, beside the only code
// that reaches it.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
// Nor does the program's standard error, which tests compare, get a note of
// that suppression at its end.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
  return "print_suppressions=0";
}

namespace party {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

constexpr double kLineWidth = 3;
constexpr double kLabelSize = 14;
constexpr double kLabelSpacing = 16;
constexpr int kMaxOrder = 1 << 30;

void set_rgb(cairo_t* cr, uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// A tick step of 1, 2 or 5 times a power of ten that gives at most `most`
// steps over `range`.
double tick_step(double range, int most) {
  double step = 1;
  while (range / step > most) {
    for (const double f : {2.0, 2.5, 2.0}) {
      step *= f;
      if (range / step <= most) break;
    }
  }
  return step;
}

// The centre of the pixel that holds a coordinate, so that lines of odd
// width cover whole pixels in their exact colour.
double snap(double v) { return std::floor(v) + 0.5; }

struct Scale {
  PlotArea area;
  double end_ms;
  double top_hits;
  double x(double ms) const { return snap(area.left + ms / end_ms * (area.right - area.left)); }
  double y(double hits) const { return snap(area.bottom - hits / top_hits * (area.bottom - area.top)); }
};

void draw_text(cairo_t* cr, double x, double y, const std::string& text, double align /* 0 left, 1 right */) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  cairo_move_to(cr, x - align * ext.x_advance, y);
  cairo_show_text(cr, text.c_str());
}

std::string tick_label(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value == std::floor(value) ? "%.0f" : "%.1f", value);
  return text;
}

void draw_axes(cairo_t* cr, const Scale& s, int distance) {
  const PlotArea& a = s.area;
  cairo_set_font_size(cr, 12);
  const double seconds = s.end_ms / 1000;
  const double x_step = tick_step(seconds, 12);
  const double y_step = tick_step(s.top_hits, 8);
  cairo_set_line_width(cr, 1);
  for (double t = 0; t <= seconds + 1e-9; t += x_step) {
    set_rgb(cr, 0xE6E6E6);
    cairo_move_to(cr, s.x(t * 1000), a.top);
    cairo_line_to(cr, s.x(t * 1000), a.bottom);
    cairo_stroke(cr);
    set_rgb(cr, 0x000000);
    draw_text(cr, s.x(t * 1000), a.bottom + 16, tick_label(t), 0.5);
  }
  for (double h = 0; h <= s.top_hits + 1e-9; h += y_step) {
    set_rgb(cr, 0xE6E6E6);
    cairo_move_to(cr, a.left, s.y(h));
    cairo_line_to(cr, a.right, s.y(h));
    cairo_stroke(cr);
    set_rgb(cr, 0x000000);
    draw_text(cr, a.left - 6, s.y(h) + 4, tick_label(h), 1);
  }
  set_rgb(cr, 0x000000);
  cairo_move_to(cr, a.left + 0.5, a.top);
  cairo_line_to(cr, a.left + 0.5, a.bottom + 0.5);
  cairo_line_to(cr, a.right, a.bottom + 0.5);
  cairo_stroke(cr);
  draw_text(cr, (a.left + a.right) / 2.0, a.bottom + 36, "time from the title key (s)", 0.5);
  cairo_save(cr);
  cairo_translate(cr, 20, (a.top + a.bottom) / 2.0);
  cairo_rotate(cr, -M_PI / 2);
  draw_text(cr, 0, 0, "hits", 0.5);
  cairo_restore(cr);

  // The finish: the distance, dashed.
  const double dash[] = {6, 4};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, a.left, s.y(distance));
  cairo_line_to(cr, a.right, s.y(distance));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  draw_text(cr, a.left + 4, s.y(distance) - 5, "finish: " + std::to_string(distance) + " hits", 0);
}

// A party player's own colour, else the chart's colour for the lane.
uint32_t runner_colour(const RaceRecord& race, std::size_t i) {
  if (const auto& c = race.runners[i].colour) return to_rgb(*c);
  return kRunnerColours[i % kRunnerColours.size()];
}

// The runner's hits as steps: level until each hit, then one up.
void draw_runner(cairo_t* cr, const Scale& s, const RunnerRecord& r, uint32_t colour) {
  set_rgb(cr, colour);
  cairo_set_line_width(cr, kLineWidth);
  cairo_move_to(cr, s.x(0), s.y(0));
  double hits = 0;
  for (const int64_t ms : r.hits_ms) {
    cairo_line_to(cr, s.x(ms), s.y(hits));
    hits += 1;
    cairo_line_to(cr, s.x(ms), s.y(hits));
  }
  // A runner still running when the race ended stays level to its end.
  if (!r.finish_ms) cairo_line_to(cr, s.x(s.end_ms), s.y(hits));
  cairo_stroke(cr);
  if (r.finish_ms) {
    cairo_arc(cr, s.x(*r.finish_ms), s.y(hits), 4.5, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

// Labels at the right, each level with its line's end, moved apart where
// they would overlap.
void draw_labels(cairo_t* cr, const Scale& s, const RaceRecord& race) {
  struct Label {
    double y;
    int order;  // at the same height, finishers by place, then the others
    std::string text;
    uint32_t colour;
  };
  std::vector<Label> labels;
  for (std::size_t i = 0; i < race.runners.size(); ++i) {
    const RunnerRecord& r = race.runners[i];
    const std::string place = r.place > 0 ? std::to_string(r.place) + ". " : "-  ";
    labels.push_back({s.y(static_cast<double>(r.hits_ms.size())), r.place > 0 ? r.place : kMaxOrder,
                      place + runner_label(r), runner_colour(race, i)});
  }
  std::stable_sort(labels.begin(), labels.end(),
                   [](const Label& a, const Label& b) { return a.y != b.y ? a.y < b.y : a.order < b.order; });
  for (std::size_t i = 1; i < labels.size(); ++i) labels[i].y = std::max(labels[i].y, labels[i - 1].y + kLabelSpacing);
  // Pushed past the bottom: the column moves up as a whole.
  const double overflow = labels.empty() ? 0 : labels.back().y - (kChartHeight - 8);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, kLabelSize);
  for (Label& l : labels) {
    if (overflow > 0) l.y -= overflow;
    set_rgb(cr, l.colour);
    draw_text(cr, s.area.right + 12, l.y + kLabelSize / 3, l.text, 0);
  }
}

// Where cairo's PNG bytes go, and why the first write that failed did.
struct PngOutput {
  std::FILE* file;
  int error_number = 0;
};

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<PngOutput*>(closure);
  errno = 0;
  if (std::fwrite(data, 1, length, out->file) == length) return CAIRO_STATUS_SUCCESS;
  if (out->error_number == 0) out->error_number = errno != 0 ? errno : EIO;
  return CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

std::string write_race_chart(const RaceRecord& race, const std::string& title, const std::filesystem::path& png,
                             frontend::Existing existing) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kChartWidth, kChartHeight), cairo_surface_destroy);
  Context context(cairo_create(surface.get()), cairo_destroy);
  cairo_t* cr = context.get();
  set_rgb(cr, 0xFFFFFF);
  cairo_paint(cr);

  int64_t last_ms = 0;
  for (const RunnerRecord& r : race.runners) {
    if (!r.hits_ms.empty()) last_ms = std::max(last_ms, r.hits_ms.back());
  }
  const double end_ms = std::max<double>(1000, std::ceil(last_ms * 1.05 / 100) * 100);
  const Scale scale{PlotArea{}, end_ms, std::max(1.0, race.distance * 1.08)};

  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  draw_axes(cr, scale, race.distance);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  for (std::size_t i = 0; i < race.runners.size(); ++i) {
    draw_runner(cr, scale, race.runners[i], runner_colour(race, i));
  }
  draw_labels(cr, scale, race);
  set_rgb(cr, 0x000000);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 16);
  draw_text(cr, scale.area.left, 28, title, 0);

  cairo_surface_flush(surface.get());
  // Written whole beside its place and only then put there, the cause of a
  // failure taken from the system (cairo would only say that a write failed).
  frontend::ReplacingFile file;
  std::string error;
  if (!file.open(png, error, existing)) return error;
  PngOutput out{file.get()};
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), write_to_file, &out);
  if (status != CAIRO_STATUS_SUCCESS) {
    const std::string cause = out.error_number != 0 ? std::strerror(out.error_number) : cairo_status_to_string(status);
    return "cannot write " + png.string() + ": " + cause;
  }
  if (!file.commit(error)) return error;
  return "";
}

}  // namespace party
