/*
 * Paints the end of the night on an opaque backdrop in three bands: the title and up to three
 * podium steps in the top half, the entries' table in columns below, then a foot of facts and the
 * quit line. Step sizes and table columns come from the canvas size, and the foot's lines are
 * reserved before the table is laid out, so the table ends above them.
 */
#include "frontend/window/podium_scene.h"

#include <algorithm>
#include <string>

#include "frontend/window/party_text.h"
#include "frontend/window/scene_kit.h"

namespace frontend {

namespace {

constexpr Pixel kBackdrop = 0xFF101820;
constexpr Pixel kTitle = 0xFFFFD75F;
constexpr Pixel kWords = 0xFFF0F0F0;
constexpr Pixel kFaint = 0xFFA8B4C0;

std::string points_text(int points) { return std::to_string(points) + (points == 1 ? " point" : " points"); }

// One step: its block in the entry's colour with the place on it, the name
// and the points above.
void draw_step(const PodiumEntry& entry, const Rect& block, int px, Canvas& canvas) {
  canvas.fill(block, argb(entry.rgb));
  // The place digit is the smaller of three quarters of the block's height and half its width, so
  // a narrow block still holds it.
  const TextStyle place{.px = std::min(block.h * 3 / 4, block.w / 2), .colour = ink_on(entry.rgb), .bold = true};
  const std::string number = std::to_string(entry.place);
  draw_text(canvas, number, block.x + (block.w - text_width(number, place)) / 2, block.y + block.h / 12, place);
  const TextStyle name{.px = px, .colour = kWords, .bold = true};
  const TextStyle points{.px = px * 3 / 4, .colour = kFaint};
  // Name and points stack upwards from the block's top: the points a quarter px above it, the name
  // above them.
  const int points_y = block.y - line_height(points.px) - px / 4;
  const int name_y = points_y - line_height(name.px);
  // Names may run a third wider than the block, into the gap between steps, whose centres sit 1.1
  // step widths apart.
  const std::string who = fit_text(entry.name, block.w + block.w / 3, name);
  draw_text(canvas, who, block.x + (block.w - text_width(who, name)) / 2, name_y, name);
  const std::string pts = points_text(entry.points);
  draw_text(canvas, pts, block.x + (block.w - text_width(pts, points)) / 2, points_y, points);
}

}  // namespace

void draw_podium_window(const PartyView& view, Canvas& canvas) {
  const Size size = canvas.size();
  canvas.fill({0, 0, size.w, size.h}, kBackdrop);
  // The backdrop is filled first; a canvas with no area gets nothing else.
  if (size.w <= 0 || size.h <= 0) return;
  const int margin = std::max(8, size.h / 40);
  const TextStyle title{.px = std::max(14, size.h / 14), .colour = kTitle, .bold = true};
  const std::string heading = "The night's podium";
  draw_text(canvas, heading, (size.w - text_width(heading, title)) / 2, margin, title);

  // The steps: the upper half, under the title.
  const int steps_top = margin + line_height(title.px);
  const int steps_bottom = size.h / 2;
  // A fifth of the window or two thirds of the steps' height, whichever is smaller.
  const int step_w = std::min(size.w / 5, (steps_bottom - steps_top) * 2 / 3);
  const int name_px = std::max(12, size.h / 24);
  // Leaves two name lines' height above the tallest step for its name and points.
  const int room = steps_bottom - steps_top - 2 * line_height(name_px);
  // Example: room 240 gives steps 240, 160 and 120 tall.
  const int heights[3] = {room, room * 2 / 3, room / 2};  // first, second, third
  const int centres[3] = {size.w / 2, size.w / 2 - step_w * 11 / 10, size.w / 2 + step_w * 11 / 10};
  for (std::size_t i = 0; i < std::min<std::size_t>(3, view.podium.size()); ++i) {
    const PodiumEntry& entry = view.podium[i];
    // The slot follows the entry's place, not its index, clamped to 1 to 3, so entries that share
    // a place share a step.
    const int slot = std::clamp(entry.place, 1, 3) - 1;
    // At least 8 pixels tall, even when room is small or negative.
    const int h = std::max(8, heights[slot]);
    draw_step(entry, {centres[slot] - step_w / 2, steps_bottom - h, step_w, h}, name_px, canvas);
  }

  // The whole table, in as many columns as it needs, each line with its
  // colour.
  const int facts = 3 + static_cast<int>(view.saved_to.size()) + 2;
  const TextStyle row{.px = std::max(10, size.h / 34), .colour = kWords};
  const int line = line_height(row.px);
  const int table_top = steps_bottom + margin;
  // Reserves facts lines: one each for races, fastest and closest, one per saved path, and two for
  // the larger quit line.
  const int table_bottom = size.h - margin - facts * line;
  // Example: 20 entries with 8 rows a column need (20 + 7) / 8 = 3 columns.
  const int per_column = std::max(1, (table_bottom - table_top) / line);
  const int columns = std::max(1, (static_cast<int>(view.podium.size()) + per_column - 1) / per_column);
  const int column_w = (size.w - 2 * margin) / columns;
  for (std::size_t i = 0; i < view.podium.size(); ++i) {
    const PodiumEntry& entry = view.podium[i];
    // Entries fill down a column, then move right: entry i sits in column i / per_column, row i %
    // per_column.
    const int x = margin + static_cast<int>(i) / per_column * column_w;
    const int y = table_top + static_cast<int>(i) % per_column * line;
    const int mark = line * 3 / 5;
    canvas.fill({x, y + (line - mark) / 2, mark, mark}, argb(entry.rgb));
    const std::string text = std::to_string(entry.place) + ". " + entry.name + "  " + points_text(entry.points);
    // Text starts half a mark past the colour mark; the fitted width keeps two marks' room.
    draw_text(canvas, fit_text(text, column_w - mark * 2, row), x + mark * 3 / 2, y, row);
  }

  // The night in numbers, where it was saved, and the way out.
  int y = table_bottom;
  // Each call draws at the shared y and moves it down a line, so the facts stack in call order.
  auto say = [&](const std::string& text, Pixel colour) {
    draw_text(canvas, fit_text(text, size.w - 2 * margin, {.px = row.px, .colour = colour}), margin, y,
              {.px = row.px, .colour = colour});
    y += line;
  };
  say(std::to_string(view.races) + (view.races == 1 ? " race" : " races"), kWords);
  if (!view.fastest_race.empty()) say("Fastest race: " + view.fastest_race, kWords);
  if (!view.closest_finish.empty()) say("Closest finish: " + view.closest_finish, kWords);
  for (const std::string& path : view.saved_to) say("Saved: " + path, kFaint);
  const TextStyle quit{.px = row.px * 3 / 2, .colour = kTitle, .bold = true};
  // The session's words for the last key, or the plain truth.
  const std::string bye = view.prompt.empty() ? "any key quits" : view.prompt;
  // Right-aligned in the bottom corner and not fitted to any width.
  draw_text(canvas, bye, size.w - margin - text_width(bye, quit), size.h - margin - line_height(quit.px), quit);
}

}  // namespace frontend
