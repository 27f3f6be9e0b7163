// The window's side of the party's moments, between the session's view and
// the display: which view the overlay over the picture composes (the
// session's, or the winner's banner as long as the window holds it up),
// and the window's own backdrop while the results or the podium take the
// whole window. Composed again only when the view, the moment or the
// window's size changed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "frontend/view/party_view.h"
#include "frontend/window/canvas.h"
#include "frontend/window/display_geometry.h"
#include "frontend/window/host_lines.h"
#include "frontend/window/moment_clock.h"

namespace frontend {

class WindowMoments {
 public:
  // Takes the session's latest view at `now_us`, the game's screen being in
  // text mode or not, for a window of `output` pixels; true when the
  // overlay's view or the backdrop changed.
  bool update(const std::shared_ptr<const PartyView>& party, bool text_mode, Size output, int64_t now_us);

  // The host's messages, at the backdrop's foot (the legend strip that
  // shows them otherwise is covered while it is up).
  void set_host_lines(const HostLines* lines) { host_lines_ = lines; }

  Moment moment() const { return moment_; }
  // What the overlay over the picture composes.
  const std::shared_ptr<const PartyView>& overlay_view() const { return overlay_view_; }
  // The whole window's pixels while the results or the podium are up, and
  // where the game's picture goes among them (empty: nowhere).
  bool backdrop_shown() const { return backdrop_shown_; }
  const Canvas& backdrop() const { return backdrop_; }
  Rect backdrop_picture() const { return backdrop_picture_; }
  // Keys go nowhere while the winner's banner is up.
  bool holds_keys(int64_t now_us) const;
  // When the window must look again though nothing else changes.
  std::optional<int64_t> wake_us() const { return clock_.wake_us(); }

 private:
  MomentClock clock_;
  Moment moment_ = Moment::Game;
  std::shared_ptr<const PartyView> party_;
  std::shared_ptr<const PartyView> overlay_view_;
  Canvas backdrop_;
  Rect backdrop_picture_;
  bool backdrop_shown_ = false;
  const HostLines* host_lines_ = nullptr;
  uint64_t host_lines_shown_ = 0;
};

}  // namespace frontend
