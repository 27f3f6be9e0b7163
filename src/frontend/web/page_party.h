// The party around the game, for the page: the session's PartyView handed
// to the page's script as JSON on each change, with its picture apart; the
// race's last picture drawn before the game leaves it; the races kept for
// the download; gamepads as buzzers. The game's screen stays the game's:
// the page draws all of this in its own elements.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/buzzers/pad_buzzers.h"
#include "frontend/session/session.h"
#include "frontend/web/page_history.h"

namespace frontend::web {

class PageParty {
 public:
  // Listens to `session` from now on: call before the game runs.
  explicit PageParty(Session& session);

  // The RGBA pixels (320 x 200) of the view's picture as last told; null
  // when it has none.
  const uint8_t* picture_rgba();
  // The races so far, as the history file keeps them.
  const std::string& history_csv();
  // The last race's record as JSON (party_json.h), "null" before the first.
  const std::string& last_race_json() const { return last_race_json_; }

  // Gamepads (the Gamepad API's index and id): the code a pad buzzes with,
  // or -1 when every buzzer is taken.
  int pad_plugged(int index, const std::string& id);
  void pad_unplugged(int index);
  // A button of the standard layout went down or up. True when the pad's
  // buzzer was pressed (its code is pushed to the keyboard).
  bool pad_button(int index, int button, bool down);

 private:
  void told(const PartyView& view);

  Session& session_;
  PadBuzzers pads_;
  PageHistory history_;
  std::string history_csv_;
  std::string last_race_json_ = "null";
  std::shared_ptr<const StillFrame> picture_;
  int picture_serial_ = 0;
  std::vector<uint8_t> picture_rgba_;
  bool picture_rendered_ = false;
};

}  // namespace frontend::web
