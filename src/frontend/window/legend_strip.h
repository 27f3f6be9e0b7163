// The window's legend strip as pixels: the race's lanes from its view, each
// level with its runner with the lane's colour, its number on it, and who
// runs there (the party's name, or the key outside a party) and the place
// once they finish; drawn again only when the lanes, the places, the names,
// the host's messages or the size changed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/picture/race_legend.h"
#include "frontend/picture/screen_picture.h"
#include "frontend/view/party_view.h"
#include "frontend/window/display_geometry.h"
#include "frontend/window/host_lines.h"
#include "frontend/window/join_card.h"

namespace frontend {

// One lane's label as the strip shows it.
struct StripLabel {
  uint32_t rgb = 0;  // the lane's colour, 0xRRGGBB
  int number = 0;
  std::string who;  // UTF-8: the name, or the key
  int place = 0;
  friend bool operator==(const StripLabel&, const StripLabel&) = default;
};

// The labels of `lanes`: the party's players' colours, numbers and names
// where `party` has them (in a party), else the palette's colour by lane and
// the key.
std::vector<StripLabel> strip_labels(const std::vector<LegendLane>& lanes, const PartyView& party);

// Where the labels go in a strip of `size`: `height` pixels each, centred
// on their runners, in side-by-side columns where lanes are closer.
struct StripLayout {
  int height = 0;
  int columns = 1;
  std::vector<Rect> labels;
};
StripLayout layout_strip(int lanes, const LaneGeometry& geometry, Size size);

class LegendStrip {
 public:
  // Takes the race's and the party's latest views; true when the strip's
  // pixels changed.
  bool update(const RaceView& view, const PartyView& party, Size size);
  const Pixel* pixels() const { return pixels_.data(); }
  // The phones' join card, shown while no race lanes are (the setup), but
  // for the lobby, which shows it itself.
  void set_join_card(JoinCard card) { join_card_ = std::move(card); }
  // The host's messages, at the strip's foot (see host_lines.h), when no
  // race's lanes are there.
  void set_host_lines(const HostLines* lines) { host_lines_ = lines; }
  Size size() const { return size_; }

 private:
  RaceLegend legend_;
  std::vector<StripLabel> labels_;
  bool lobby_ = false;
  Size size_;
  std::vector<Pixel> pixels_;
  std::optional<JoinCard> join_card_;
  const HostLines* host_lines_ = nullptr;
  uint64_t host_lines_shown_ = 0;
};

}  // namespace frontend
