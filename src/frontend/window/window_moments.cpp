#include "frontend/window/window_moments.h"

#include <algorithm>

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
    // The host's messages over its foot, as the legend strip shows them.
    if (host_lines_ != nullptr) draw_host_lines(host_lines_->lines(), backdrop_, std::max(12, output.h / 40));
  }
  return true;
}

bool WindowMoments::holds_keys(int64_t now_us) const {
  const auto ends = clock_.banner_ends_us();
  return ends && now_us < *ends;
}

}  // namespace frontend
