/*
 * Draws what surrounds the half-block picture on a CellGrid: the lanes' labels in the strip to its
 * right and the moment's rows below it. Labels come either from the party (lane_labels) or from
 * the key legend (key_labels). draw_lane_labels positions them with layout_legend so they line up
 * with the lane geometry. moment_rows tells the caller how many bottom rows to take from the
 * picture, and draw_moment fills exactly those rows with the countdown, the winner's banner or the
 * replay's clock.
 */
#include "frontend/terminal/picture_overlay.h"

#include <algorithm>
#include <cstdio>

#include "frontend/party/player_palette.h"
#include "frontend/terminal/big_text.h"
#include "frontend/terminal/terminal_style.h"

namespace frontend::terminal {

namespace {

// The countdown is big under the picture when this many rows are left for
// the picture itself.
constexpr int kLeastPictureRows = 12;

// Zero or below reads GO.
std::string countdown_text(int countdown) { return countdown > 0 ? std::to_string(countdown) : "GO"; }

std::string seconds_text(int64_t ms) {
  char buf[32];
  // Shows milliseconds as seconds with three decimals, so 12345 gives 12.345 s.
  std::snprintf(buf, sizeof buf, "%lld.%03lld s", static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000));
  return buf;
}

}  // namespace

std::vector<LaneLabel> lane_labels(const PartyView& view, const RaceView& race) {
  std::vector<LaneLabel> lanes;
  // During the race the race's runners set the count, otherwise the party's players do; a lane
  // without a party player is numbered by its position and has no name.
  const std::size_t n = race.phase == RacePhase::Race ? race.players.size() : view.players.size();
  for (std::size_t i = 0; i < n; ++i) {
    LaneLabel lane;
    lane.number = static_cast<int>(i) + 1;
    if (i < view.players.size()) {
      const PartyPlayer& p = view.players[i];
      lane.number = p.number;
      lane.name = p.name;
      lane.rgb = p.rgb;
      lane.place = p.place;
    }
    // During the race, the race's live place overrides the party's.
    if (race.phase == RacePhase::Race && i < race.players.size()) lane.place = race.players[i].place;
    lanes.push_back(std::move(lane));
  }
  return lanes;
}

void draw_lane_labels(CellGrid& grid, const std::vector<LaneLabel>& lanes, const LaneGeometry& geometry,
                      const CellLayout& picture) {
  const int left = picture.left + picture.cols + 1;  // a column's gap after the picture
  const int width = grid.cols() - left;
  // With no strip, no picture, no lanes or no lane geometry, there is nothing to label.
  if (width <= 0 || picture.rows <= 0 || lanes.empty() || geometry.runner_height <= 0) return;
  // The positions as the key legend lays them out (labels take turns in
  // columns where lanes are closer than a line).
  const LegendLayout layout = layout_legend(std::vector<LegendLane>(lanes.size()), geometry, width, picture.rows,
                                            {1, 1});
  // layout_legend is given blank lanes, which are used only for positions, and the strip's width
  // is shared equally among its columns.
  const int column_width = width / std::max(1, layout.columns);
  for (const LegendLabel& label : layout.labels) {
    const LaneLabel& lane = lanes[static_cast<std::size_t>(label.player)];
    const int row = picture.top + label.y;
    int x = left + label.x;
    // Side-by-side columns keep a blank between them.
    const int end = std::min(grid.cols(), x + column_width - (layout.columns > 1 ? 1 : 0));
    x += grid.put(row, x, swatch_text(lane.number), swatch_style(lane.rgb), end - x);
    x += grid.put(row, x, " ", kPlainStyle, end - x);
    // The name (or key) first, then the place, by its number alone where
    // the strip is narrow.
    const std::string place = lane.place > 0 ? " " + place_text(lane.place) : std::string{};
    const std::string short_place = lane.place > 0 ? " " + std::to_string(lane.place) : std::string{};
    const int room = end - x;
    const int name_width = text_width(lane.name);
    // The name keeps its full width when it and the short place both fit; otherwise it gives way
    // to the short place, but never below 3 columns. For example, with 10 columns, a 9-wide name
    // and a 2-wide short place make 11 > 10, so the name gets max(8, 3) = 8.
    const int name_room = name_width + text_width(short_place) <= room
                              ? name_width
                              : std::max(room - text_width(short_place), std::min(name_width, 3));
    x += grid.put(row, x, lane.name, kStrongStyle, std::max(0, name_room));
    // The full place is drawn where it fits, else the number alone, else nothing.
    if (text_width(place) <= end - x) {
      grid.put(row, x, place, kHeadingStyle, end - x);
    } else if (text_width(short_place) <= end - x) {
      grid.put(row, x, short_place, kHeadingStyle, end - x);
    }
  }
}

std::vector<LaneLabel> key_labels(const std::vector<LegendLane>& lanes) {
  std::vector<LaneLabel> labels;
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    // Numbers count from 1, and colours come from the palette by index.
    labels.push_back({static_cast<int>(i) + 1, lanes[i].key, party::palette_rgb(static_cast<int>(i)), lanes[i].place});
  }
  return labels;
}

int moment_rows(Scene scene, const PartyView& view, int term_rows) {
  switch (scene) {
    case Scene::Picture:
      if (view.stage != PartyStage::Countdown) return 0;
      // Big digits with a blank row above them only when at least kLeastPictureRows rows stay for
      // the picture; otherwise one line.
      return term_rows - (kBigRows + 1) >= kLeastPictureRows ? kBigRows + 1 : 1;
    case Scene::Winner:
    case Scene::Replay:
      // Winner and replay get their one line only when the terminal has more than
      // kLeastPictureRows rows; at exactly 12 rows they get none.
      return term_rows > kLeastPictureRows ? 1 : 0;
    default:
      return 0;
  }
}

void draw_moment(CellGrid& grid, Scene scene, const PartyView& view, int rows) {
  if (rows <= 0) return;
  const int top = grid.rows() - rows;
  // The reserved rows are cleared first, so they show only what is drawn here.
  grid.fill(top, 0, rows, grid.cols(), kPlainStyle);
  if (scene == Scene::Picture && view.stage == PartyStage::Countdown) {
    const std::string text = countdown_text(view.countdown);
    const int width = big_text_width(text);
    // Big text needs more rows than kBigRows and a width that fits the grid; otherwise the text
    // goes on the first row, near the middle.
    if (rows > kBigRows && width <= grid.cols()) {
      const std::vector<std::string> lines = big_text(text);
      for (int i = 0; i < kBigRows; ++i)
        grid.put(top + 1 + i, (grid.cols() - width) / 2, lines[static_cast<std::size_t>(i)], kHeadingStyle);
    } else {
      grid.put(top, std::max(0, (grid.cols() - 2) / 2), text, kHeadingStyle);
    }
    return;
  }
  std::string words;
  CellStyle style = kStrongStyle;
  if (scene == Scene::Winner && view.winner && *view.winner >= 0 &&
      *view.winner < static_cast<int>(view.players.size())) {
    const PartyPlayer& w = view.players[static_cast<std::size_t>(*view.winner)];
    words = "Winner: " + swatch_text(w.number) + "  " + w.name;
    // A negative finish time leaves the time out.
    if (w.finish_ms >= 0) words += "  " + seconds_text(w.finish_ms);
    style = swatch_style(w.rgb);
  } else if (scene == Scene::Replay) {
    words = "Replay, race " + std::to_string(view.race_number);
    if (view.replay_clock_ms >= 0) words += "  " + seconds_text(view.replay_clock_ms);
  }
  if (words.empty()) return;
  // The banner in the winner's colour across the whole line.
  grid.fill(top, 0, 1, grid.cols(), style);
  const int width = text_width(words);
  grid.put(top, std::max(0, (grid.cols() - width) / 2), words, style);
}

}  // namespace frontend::terminal
