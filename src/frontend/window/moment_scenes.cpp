// The moments between races over the picture's place: the countdown over
// the title, the winner's banner over the race's last picture, the replay's
// frames with their clock. The results and the podium take the whole
// window (results_panel.h, podium_scene.h): nothing of theirs goes over the
// game's table.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "frontend/window/party_scenes.h"
#include "frontend/window/scene_kit.h"

namespace frontend {

namespace {

// "12.345 s"
std::string clock_text(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64 ".%03" PRId64 " s", ms / 1000, ms % 1000);
  return text;
}

}  // namespace

bool draw_countdown(const PartyView& party, Canvas& canvas) {
  const Size size = canvas.size();
  const bool go = party.countdown <= 0;
  const std::string big = go ? "GO!" : std::to_string(party.countdown);
  const TextStyle number{.px = size.h * 11 / 20, .colour = go ? 0xFF40E070u : 0xFFFFFFFFu, .bold = true};
  const int number_h = line_height(number.px);
  draw_edged_text(canvas, big, (size.w - text_width(big, number)) / 2, (size.h - number_h) / 2 - size.h / 12, number);
  if (go) return true;
  // Across the foot, over the title's own invitation to press a key, which
  // does not hold while the count runs.
  const std::string line = "keys do nothing until GO";
  const TextStyle words{.px = std::max(12, size.h / 16), .colour = 0xFFFFFFFF, .bold = true};
  const int band_h = std::max(line_height(words.px) * 3 / 2, size.h / 8);
  const Rect band{0, size.h - band_h, size.w, band_h};
  canvas.fill(band, 0xE0000000);
  draw_text(canvas, line, (size.w - text_width(line, words)) / 2, band.y + (band_h - line_height(words.px)) / 2, words);
  return true;
}

bool draw_winner(const PartyView& party, Canvas& canvas) {
  if (!party.picture || !party.winner || *party.winner < 0 || *party.winner >= static_cast<int>(party.players.size())) {
    return false;
  }
  const PartyPlayer& winner = party.players[static_cast<std::size_t>(*party.winner)];
  const Size size = canvas.size();
  draw_still(*party.picture, canvas);
  // A band across the lower middle in the winner's colour, their number in
  // a square of its own beside the name: the colour is never the only cue.
  const int band_h = size.h / 4;
  const Rect band{0, size.h * 11 / 20, size.w, band_h};
  canvas.fill(band, argb(winner.rgb, 235));
  const Pixel ink = ink_on(winner.rgb);
  const int pad = band_h / 8;
  const Rect badge{pad * 2, band.y + pad, band_h - 2 * pad, band_h - 2 * pad};
  canvas.fill(badge, ink);
  const TextStyle number{.px = badge.h * 3 / 5, .colour = argb(winner.rgb), .bold = true};
  const std::string num = std::to_string(winner.number);
  draw_text(canvas, num, badge.x + (badge.w - text_width(num, number)) / 2,
            badge.y + (badge.h - line_height(number.px)) / 2, number);
  const int text_x = badge.x + badge.w + pad * 2;
  const int text_w = size.w - text_x - pad * 2;
  const TextStyle name{.px = band_h * 2 / 5, .colour = ink, .bold = true};
  const std::string who = winner.name.empty() ? "Player " + num : winner.name;
  draw_text(canvas, fit_text(who + " wins!", text_w, name), text_x, band.y + pad / 2, name);
  const TextStyle small{.px = band_h / 5, .colour = ink};
  std::string line = "Race " + std::to_string(party.race_number);
  if (winner.finish_ms >= 0) line += "  \u00B7  " + clock_text(winner.finish_ms);
  if (!winner.key_label.empty()) line += "  \u00B7  key " + winner.key_label;
  draw_text(canvas, fit_text(line, text_w, small), text_x, band.y + band_h - pad / 2 - line_height(small.px), small);
  return true;
}

bool draw_results(const PartyView&, Canvas&) { return false; }

bool draw_replay(const PartyView& party, const RaceView& race, Canvas& canvas) {
  if (!party.picture) return false;
  const Size size = canvas.size();
  draw_still(*party.picture, canvas);
  draw_replay_tags(party, race, canvas);
  const TextStyle mark{.px = std::max(12, size.h / 14), .colour = 0xFFFFFFFF, .bold = true};
  const int pad = mark.px / 3;
  const int line = line_height(mark.px);
  const std::string title = "REPLAY \u00BC\u00D7";
  canvas.fill({pad, pad, text_width(title, mark) + 2 * pad, line + pad}, 0xD0C01830);
  draw_text(canvas, title, pad * 2, pad + pad / 2, mark);
  if (party.replay_clock_ms >= 0) {
    const TextStyle clock{.px = mark.px, .colour = 0xFFFFFFFF, .bold = true, .mono = true};
    const std::string text = clock_text(party.replay_clock_ms);
    const int w = text_width(text, clock);
    canvas.fill({size.w - w - 3 * pad, pad, w + 2 * pad, line + pad}, 0xC0000000);
    draw_text(canvas, text, size.w - w - 2 * pad, pad + pad / 2, clock);
  }
  if (!party.prompt.empty()) {
    // What a key does now ("Any key: back to the results").
    const TextStyle words{.px = std::max(12, size.h / 20), .colour = 0xFFFFFFFF, .bold = true};
    const int band_h = line_height(words.px) * 3 / 2;
    canvas.fill({0, size.h - band_h, size.w, band_h}, 0xB0000000);
    const std::string prompt = fit_text(party.prompt, size.w - 2 * pad, words);
    draw_text(canvas, prompt, (size.w - text_width(prompt, words)) / 2,
              size.h - band_h + (band_h - line_height(words.px)) / 2, words);
  }
  return true;
}

// The podium takes the whole window (podium_scene.h).
bool draw_podium(const PartyView&, Canvas&) { return false; }

}  // namespace frontend
