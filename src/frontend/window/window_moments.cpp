#include "frontend/window/window_moments.h"

#include <string>
#include <vector>

#include "frontend/window/podium_scene.h"
#include "frontend/window/results_panel.h"

namespace frontend {

namespace {

// The view the overlay shows at `moment`: the banner from what the clock
// kept, the results once the banner is down even if the session still says
// Winner, else the session's own.
std::shared_ptr<const PartyView> view_for(const std::shared_ptr<const PartyView>& party, Moment moment,
                                          const MomentClock& clock) {
  if (moment == Moment::Winner) {
    auto view = std::make_shared<PartyView>(*party);
    view->stage = PartyStage::Winner;
    view->race_number = clock.banner_race();
    view->picture = clock.banner_picture();
    view->players = {clock.banner_winner()};
    view->winner = 0;
    return view;
  }
  if (moment == Moment::Countdown && party->stage != PartyStage::Countdown) {
    // GO! over the race's first moments.
    auto view = std::make_shared<PartyView>(*party);
    view->stage = PartyStage::Countdown;
    view->countdown = 0;
    return view;
  }
  if (party->stage == PartyStage::Winner) {
    auto view = std::make_shared<PartyView>(*party);
    view->stage = PartyStage::Results;
    return view;
  }
  return party;
}

// The host's messages over the foot of the backdrop, across its width, in
// the PC's font as the legend strip shows them.
void draw_host_foot(const std::vector<std::string>& lines, Canvas& canvas) {
  if (lines.empty()) return;
  const Size size = canvas.size();
  // Drawn on a patch of the canvas's size whose untouched pixels keep a
  // mark no colour has (an alpha of 1), then the rows it drew copied over.
  constexpr Pixel kUntouched = 0x01000000;
  std::vector<Pixel> patch(static_cast<std::size_t>(size.w) * size.h, kUntouched);
  draw_host_lines(lines, size, patch.data());
  for (int y = size.h / 2; y < size.h; ++y) {
    const Pixel* row = patch.data() + static_cast<std::size_t>(y) * size.w;
    if (row[0] == kUntouched) continue;
    for (int x = 0; x < size.w; ++x) canvas.fill({x, y, 1, 1}, row[x] | 0xFF000000u);
  }
}

}  // namespace

bool WindowMoments::update(const std::shared_ptr<const PartyView>& party, bool text_mode, Size output, int64_t now_us) {
  if (!party) return false;
  const Moment moment = clock_.update(*party, text_mode, now_us);
  const bool backdrop = moment == Moment::Results || moment == Moment::Podium;
  const uint64_t told = host_lines_ != nullptr ? host_lines_->version() : 0;
  const bool same_backdrop = !backdrop || (backdrop_.size() == output && told == host_lines_shown_);
  if (party == party_ && moment == moment_ && same_backdrop) return false;
  host_lines_shown_ = told;
  party_ = party;
  moment_ = moment;
  overlay_view_ = view_for(party, moment, clock_);
  backdrop_shown_ = backdrop && output.w > 0 && output.h > 0;
  if (backdrop_shown_) {
    backdrop_.reset(output);
    if (moment == Moment::Podium) {
      draw_podium_window(*party, backdrop_);
      backdrop_picture_ = {};
    } else {
      const ResultsLayout layout = layout_results(output);
      draw_results(*party, layout, backdrop_);
      backdrop_picture_ = layout.picture;
    }
    if (host_lines_ != nullptr) draw_host_foot(host_lines_->lines(), backdrop_);
  }
  return true;
}

bool WindowMoments::holds_keys(int64_t now_us) const {
  const auto ends = clock_.banner_ends_us();
  return ends && now_us < *ends;
}

}  // namespace frontend
