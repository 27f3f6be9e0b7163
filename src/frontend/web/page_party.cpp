/*
 * Connects a Session to the page's script. The constructor registers callbacks for party views,
 * race views, mode changes and finished races, then pushes the current party view once. told()
 * tracks the current still picture and raises a serial so the page knows to fetch new pixels
 * through picture_rgba(), which converts the picture on first request and caches it. Each new race
 * is added to the history, and the cached CSV is dropped so history_csv() rebuilds it on demand.
 * Gamepad events go through PadBuzzers, and a pressed buzzer's code is pushed into the emulated
 * keyboard.
 */
#include "frontend/web/page_party.h"

#include <ctime>

#include "frontend/party/history.h"
#include "frontend/session/race_reports.h"
#include "frontend/web/browser_wait.h"
#include "frontend/web/pad_layout.h"
#include "frontend/web/party_json.h"
#include "frontend/web/still_picture.h"
#include "pc/vga.h"

namespace frontend::web {

PageParty::PageParty(Session& session) : session_(session), pads_(session.buzzer_codes()) {
  session.on_party_view([this](const PartyView& view) { told(view); });
  session.on_race_view([](const RaceView& view) { tell_page_race(race_view_json(view).c_str()); });
  // The race's last pass goes straight on to the text screen: the page is
  // given its turn to draw the picture before the mode changes.
  session.on_mode_set([](int old_mode, int new_mode) {
    // Only a switch out of graphics mode to another mode counts; setting graphics mode again, or
    // changing between other modes, returns early.
    if (old_mode != pc::Vga::kGraphicsMode || new_mode == pc::Vga::kGraphicsMode) return;
    tell_page_race_over();
    wait_for_frame();
  });
  session.after_race([this](int, int) {
    const RaceReports& reports = session_.reports();
    const int number = reports.sitting().races();
    // Skips when there is no last race or its number is not above the last one kept, so a repeated
    // call for the same race adds no duplicate.
    if (!reports.last_race() || number <= history_.last_race()) return;
    history_.add(*reports.last_race(), number, party::local_date_time(std::time(nullptr)));
    // Emptying the cache makes the next history_csv() rebuild from history_, now including this
    // race.
    history_csv_.clear();
    last_race_json_ = race_record_json(*reports.last_race(), number);
  });
  // Sends the view as it stands now, so the page has a state before the first change arrives.
  told(*session.party_view());
}

void PageParty::told(const PartyView& view) {
  // Compares the shared pointers, not the pixels: a new frame object counts as a new picture.
  if (view.picture != picture_) {
    picture_ = view.picture;
    picture_rendered_ = false;
    // The serial rises only for a non-null picture; with none, party_view_json sends 0 instead, so
    // a later picture still gets a fresh number.
    if (picture_) ++picture_serial_;
  }
  tell_page_party(party_view_json(view, picture_serial_).c_str());
}

const uint8_t* PageParty::picture_rgba() {
  if (!picture_) return nullptr;
  // Converts once per picture; later calls reuse picture_rgba_ until told() sees another picture.
  if (!picture_rendered_) {
    picture_rgba_ = still_rgba(*picture_);
    picture_rendered_ = true;
  }
  return picture_rgba_.data();
}

const std::string& PageParty::history_csv() {
  if (history_csv_.empty()) history_csv_ = history_.csv();
  return history_csv_;
}

int PageParty::pad_plugged(int index, const std::string& id) {
  const auto code = pads_.plugged(index, id, "");
  return code ? *code : -1;
}

void PageParty::pad_unplugged(int index) { pads_.unplugged(index); }

bool PageParty::pad_button(int index, int button, bool down) {
  // A release only updates the pad's state; it never reaches the keyboard.
  if (!down) {
    pads_.button_up(index, standard_button(button));
    return false;
  }
  const auto code = pads_.button_down(index, standard_button(button));
  if (!code) return false;
  session_.machine().keyboard.push(pc::KeyCode::extended(*code));
  return true;
}

}  // namespace frontend::web
