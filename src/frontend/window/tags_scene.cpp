// A tag with each player's number in their colour at their runner, ahead of
// it (behind it near the finish), level with the part of its lane no other
// runner covers: who is who, on the track itself, from the race's first step.
#include <algorithm>
#include <string>

#include "frontend/party/player_palette.h"
#include "frontend/window/party_scenes.h"
#include "frontend/window/party_text.h"
#include "frontend/window/runner_place.h"

namespace frontend {

namespace {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 200;

uint32_t lane_rgb(const PartyView& party, int player) {
  if (player < static_cast<int>(party.players.size())) return party.players[static_cast<std::size_t>(player)].rgb;
  return party::palette_rgb(player);
}

// The tags at the runners of `race` as its hits place them.
bool draw_runner_tags(const PartyView& party, const RaceView& race, Canvas& canvas) {
  if (!party.tags || race.players.empty()) return false;
  // The race's view says Race from the title picture on, where no runner is
  // on a track yet: the tags come with the first step.
  const bool begun = std::any_of(race.players.begin(), race.players.end(),
                                 [](const PlayerView& p) { return p.hits > 0; });
  if (!begun) return false;
  const Size size = canvas.size();
  const double sx = static_cast<double>(size.w) / kPictureWidth;
  const double sy = static_cast<double>(size.h) / kPictureHeight;
  const double unit = size.h / 720.0;
  // The rows of its lane that a runner shows uncovered.
  const int band = std::max(1, std::min(race.runner_height, race.runner_height - race.lane_overlap));
  const int tag_h = std::clamp(static_cast<int>(band * sy * 0.9), static_cast<int>(16 * unit),
                               static_cast<int>(44 * unit));
  const int gap = std::max(2, static_cast<int>(4 * unit));
  bool drew = false;
  for (int i = 0; i < static_cast<int>(race.players.size()); ++i) {
    const Rect runner = runner_rect(race, i);
    if (runner.w == 0) continue;
    const uint32_t rgb = lane_rgb(party, i);
    const std::string number = std::to_string(
        i < static_cast<int>(party.players.size()) ? party.players[static_cast<std::size_t>(i)].number : i + 1);
    const TextStyle style{tag_h * 3 / 4, ink_on(rgb), true};
    const int tag_w = std::max(tag_h, text_width(number, style) + tag_h / 2);
    const int right = static_cast<int>((runner.x + runner.w) * sx);
    int x = right + gap;
    if (x + tag_w > size.w) x = static_cast<int>(runner.x * sx) - gap - tag_w;
    const int middle = static_cast<int>((runner.y + band / 2.0) * sy);
    const int y = std::clamp(middle - tag_h / 2, 0, std::max(0, size.h - tag_h));
    const Rect tag{x, y, tag_w, tag_h};
    canvas.fill(tag, argb(rgb));
    canvas.outline(tag, std::max(1, tag_h / 16), 0xFF000000);
    const int text_w = text_width(number, style);
    draw_text(canvas, number, x + (tag_w - text_w) / 2, y + (tag_h - line_height(style.px)) / 2, style);
    drew = true;
  }
  return drew;
}

}  // namespace

bool draw_tags(const PartyView& party, const RaceView& race, Canvas& canvas) {
  if (race.phase != RacePhase::Race) return false;
  return draw_runner_tags(party, race, canvas);
}

bool draw_replay_tags(const PartyView& party, const RaceView& race, Canvas& canvas) {
  // The race's view gives the track's geometry (the replay ran the same
  // game), the replay's frame the hits.
  if (party.replay_hits.empty() || party.replay_hits.size() != race.players.size()) return false;
  RaceView frame = race;
  for (std::size_t i = 0; i < frame.players.size(); ++i) frame.players[i].hits = party.replay_hits[i];
  return draw_runner_tags(party, frame, canvas);
}

}  // namespace frontend
