// The window's legend strip as pixels: the race's lanes from its view,
// laid out for the strip's size and drawn with the PC's font, again only
// when the lanes, the places, the host's messages or the size changed.
#pragma once

#include <optional>
#include <vector>

#include "frontend/picture/race_legend.h"
#include "frontend/picture/screen_picture.h"
#include "frontend/window/display_geometry.h"
#include "frontend/window/host_lines.h"
#include "frontend/window/join_card.h"

namespace frontend {

class LegendStrip {
 public:
  // Takes the race's latest view; true when the strip's pixels changed.
  bool update(const RaceView& view, Size size);
  const Pixel* pixels() const { return pixels_.data(); }
  // The phones' join card, shown while no race lanes are (the setup).
  void set_join_card(JoinCard card) { join_card_ = std::move(card); }
  // The host's messages, at the strip's foot (see host_lines.h).
  void set_host_lines(const HostLines* lines) { host_lines_ = lines; }
  Size size() const { return size_; }

 private:
  RaceLegend legend_;
  Size size_;
  std::vector<Pixel> pixels_;
  std::optional<JoinCard> join_card_;
  const HostLines* host_lines_ = nullptr;
  uint64_t host_lines_shown_ = 0;
};

}  // namespace frontend
