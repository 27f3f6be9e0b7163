// The game in a browser tab: the virtual PC and the game, run by the page
// (page.js). The page calls main with the game's arguments once the data
// files are in place, and then, while the game waits, the exported
// functions below: keys in, the picture and the sound out.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "frontend/session/options.h"
#include "frontend/session/session.h"
#include "frontend/web/browser_clock.h"
#include "frontend/web/browser_feed.h"
#include "frontend/web/browser_wait.h"
#include "frontend/web/card_stream.h"
#include "frontend/web/dom_keys.h"
#include "frontend/web/page_party.h"
#include "frontend/web/screen_frame.h"
#include "pc/cp437.h"
#include "pc/exit_status.h"
#include "pc/machine.h"

namespace {

using namespace frontend;
using namespace frontend::web;

// Where the page puts the game's pictures and sounds.
constexpr const char* kDataDir = "/data";
// After the sitting ends, keys typed in this time do not start the next one.
constexpr int kEndGraceMs = 1000;

// What the page runs: one session for the tab's life.
struct Page {
  explicit Page(const Options& options) : session(options, clock), machine(session.machine()), party(session) {
    if (session.card() != nullptr) sound = std::make_unique<CardStream>(*session.card());
  }
  BrowserClock clock;
  Session session;
  pc::Machine& machine;
  PageParty party;
  std::unique_ptr<CardStream> sound;
  BrowserFeed feed;
  KeyTranslator translator;
  ScreenFrame frame;
  std::string text_row;
};

Page* the_page = nullptr;

// The program's refusal to start, as the native one prints it, to the
// console and to the page.
int refuse(const std::string& why) {
  const std::string line = "martelo: " + why;
  std::fprintf(stderr, "%s\n", line.c_str());
  tell_page_refused(line.c_str());
  return pc::exit_status::kUsage;
}

}  // namespace

extern "C" {

// A key-down: `state` holds the modifier bits of key_translation.h. Returns
// the number of codes the game got, -1 for full screen, -2 for a picture of
// the screen (the page's own commands), 0 for nothing.
EMSCRIPTEN_KEEPALIVE int martelo_key(const char* code, const char* key, int state, int repeat) {
  if (the_page == nullptr) return 0;
  const web::KeyDownResult result = web::key_down(the_page->translator,
                                                  {code, key, static_cast<uint8_t>(state), repeat != 0});
  switch (result.command) {
    case WindowCommand::ToggleFullScreen:
      return -1;
    case WindowCommand::SaveScreenshot:
      return -2;
    case WindowCommand::None:
      break;
  }
  int codes = 0;
  for (const pc::KeyCode key : result.codes) {
    the_page->machine.keyboard.push(key);
    codes += key.length();
  }
  return codes;
}

// Renders the picture when it changed since the last call: 1 when the game
// changed it, 2 when only the blink phase did; the pixels are at
// martelo_frame_rgba(), those redrawn in martelo_frame_box() (x, y, width,
// height). 0 when nothing changed.
EMSCRIPTEN_KEEPALIVE int martelo_frame() {
  if (the_page == nullptr) return 0;
  switch (the_page->frame.update(the_page->machine.vga, the_page->clock.now_us())) {
    case ScreenChange::kNone:
      return 0;
    case ScreenChange::kPicture:
      return 1;
    case ScreenChange::kBlink:
      return 2;
  }
  return 0;
}
EMSCRIPTEN_KEEPALIVE const int* martelo_frame_box() { return &the_page->frame.changed().x; }
// Milliseconds to the blink phase's next change (the cursor's next blink).
EMSCRIPTEN_KEEPALIVE int martelo_ms_to_blink() {
  if (the_page == nullptr) return static_cast<int>(kBlinkHalfPeriodUs / 1000);
  return static_cast<int>((until_next_blink_us(the_page->clock.now_us()) + 999) / 1000);
}
EMSCRIPTEN_KEEPALIVE const uint8_t* martelo_frame_rgba() { return the_page->frame.rgba(); }
EMSCRIPTEN_KEEPALIVE int martelo_frame_width() { return the_page->frame.width(); }
EMSCRIPTEN_KEEPALIVE int martelo_frame_height() { return the_page->frame.height(); }

// The card's next `frames` frames at `rate_hz`, interleaved left/right
// floats; null while the card is silent.
EMSCRIPTEN_KEEPALIVE const float* martelo_audio(int frames, int rate_hz) {
  if (the_page == nullptr || !the_page->sound || frames <= 0) return nullptr;
  return the_page->sound->render(static_cast<std::size_t>(frames), rate_hz) ? the_page->sound->samples() : nullptr;
}

// The card is playing something.
EMSCRIPTEN_KEEPALIVE int martelo_audible() {
  return the_page != nullptr && the_page->session.card() != nullptr && the_page->session.card()->audible() ? 1 : 0;
}

// One row of the text screen as UTF-8, trailing blanks removed.
EMSCRIPTEN_KEEPALIVE const char* martelo_text_row(int row) {
  if (the_page == nullptr || row < 0 || row >= pc::TextScreen::kRows) return "";
  the_page->text_row = pc::cp437_text_to_utf8(the_page->machine.vga.text().row_text(row));
  return the_page->text_row.c_str();
}

// The party view's picture (320 x 200 RGBA), null when it has none.
EMSCRIPTEN_KEEPALIVE const uint8_t* martelo_party_picture() {
  return the_page == nullptr ? nullptr : the_page->party.picture_rgba();
}

// The races of the page's sitting, as the history file keeps them (UTF-8).
EMSCRIPTEN_KEEPALIVE const char* martelo_history_csv() {
  return the_page == nullptr ? "" : the_page->party.history_csv().c_str();
}

// The last race's record (party_json.h), for its chart; "null" before one.
EMSCRIPTEN_KEEPALIVE const char* martelo_last_race() {
  return the_page == nullptr ? "null" : the_page->party.last_race_json().c_str();
}

// Gamepads as buzzers: a pad came (its code, -1 when every buzzer is
// taken) or went; a button of the standard layout went down (1 when the
// pad's buzzer was pressed) or up.
EMSCRIPTEN_KEEPALIVE int martelo_pad_plugged(int index, const char* id) {
  return the_page == nullptr ? -1 : the_page->party.pad_plugged(index, id);
}
EMSCRIPTEN_KEEPALIVE void martelo_pad_unplugged(int index) {
  if (the_page != nullptr) the_page->party.pad_unplugged(index);
}
EMSCRIPTEN_KEEPALIVE int martelo_pad_button(int index, int button, int down) {
  return the_page != nullptr && the_page->party.pad_button(index, button, down != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int martelo_graphics_mode() {
  return the_page != nullptr && the_page->machine.vga.mode() == pc::Vga::kGraphicsMode ? 1 : 0;
}

}  // extern "C"

int main(int argc, char** argv) {
  static ParsedCommandLine cmd = parse_command_line(argc, argv);
  // A distance the game refuses is refused here, in the program's words,
  // before any picture.
  if (cmd.action != ParsedCommandLine::Action::Run) {
    return refuse(cmd.error.empty() ? "the page's arguments are not the game's" : cmd.error);
  }
  cmd.options.data_dir = kDataDir;
  cmd.options.record = false;  // a tab's files are gone when it closes: no history
  static Page page(cmd.options);
  the_page = &page;
  pc::Machine& machine = page.machine;
  machine.console.set_mirror(nullptr);
  machine.keyboard.set_feed(&page.feed);
  machine.keyboard.on_answered(tell_page_answered);

  // Races until the host presses Esc below the results (the session's
  // sitting); a page cannot quit, so a key then starts a new sitting.
  for (;;) {
    const int status = page.session.play_sitting();
    tell_page_game_ended(status);
    sleep_ms(kEndGraceMs);
    machine.keyboard.discard_pending();
    machine.keyboard.read_key();
    machine.vga.set_mode(pc::Vga::kTextMode);
  }
}
