/*
 * Runs the key check's own loop in the window, feeding one KeyCheck from three sources: SDL key
 * events, the state of gamepads read through SdlPads, and phone presses taken from the emulated
 * PC's keyboard queue. KeyCheck decides what is lit and for how long; the loop sleeps until the
 * next event or until the check, the pads or the phones next need a look, then redraws the check's
 * text screen only when what is lit or the highest count has changed. Esc or closing the window
 * ends the loop, which prints the summary.
 */
#include "frontend/window/sdl/key_check_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "frontend/keys/buzzer_codes.h"
#include "frontend/buzzers/phone_buzzers.h"
#include "frontend/keys/key_names.h"
#include "frontend/keys/key_check.h"
#include "frontend/picture/screen_picture.h"
#include "frontend/session/session.h"
#include "frontend/window/join_card.h"
#include "frontend/window/sdl/sdl_pads.h"
#include "frontend/window/sdl/sdl_video.h"
#include "pc/exit_status.h"

namespace frontend::sdl {

namespace {

// How often the phones' presses are looked for (they come through the PC's
// keyboard, which tells no one); a key or pad wakes the window itself.
constexpr int kPhoneLookMs = 16;

// The one time base handed to KeyCheck and the pads, in steady-clock microseconds.
int64_t now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Pads and phones give the same id to the same buzzer code, so both feed one entry, and the "key:"
// prefix keeps keyboard ids apart from these.
std::string buzzer_id(uint8_t code) { return "buzzer:" + std::to_string(code); }
std::string buzzer_name(uint8_t code) { return frontend::key_name(pc::KeyCode::extended(code)); }

// Falls back from the symbol's name to the scancode's name, then to the scancode's number, so
// every key gets a label that is not empty.
std::string key_name(const SDL_Keysym& key) {
  const char* name = SDL_GetKeyName(key.sym);
  if (name == nullptr || *name == '\0') name = SDL_GetScancodeName(key.scancode);
  if (name == nullptr || *name == '\0') return "Key " + std::to_string(key.scancode);
  return name;
}

class KeyCheckWindow {
 public:
  KeyCheckWindow(Session& session, Display& display)
      : session_(session), display_(display), pads_(session.buzzer_codes()), pixels_(kTextWidth * kTextHeight) {}

  int run() {
    while (!leave_) {
      SDL_Event event;
      // After the first event every queued one is handled before the screen is looked at, so a
      // burst of keys costs one redraw.
      if (SDL_WaitEventTimeout(&event, wait_ms(now_us())) != 0) {
        handle(event);
        while (!leave_ && SDL_PollEvent(&event) != 0) handle(event);
      }
      pads_.look(now_us());
      take_phone_presses();
      show(now_us());
    }
    std::printf("%s\n", key_check_summary(check_).c_str());
    std::fflush(stdout);
    return pc::exit_status::kOk;
  }

 private:
  void handle(const SDL_Event& event) {
    const int64_t now = now_us();
    switch (event.type) {
      case SDL_QUIT:
        leave_ = true;
        return;
      case SDL_KEYDOWN:
        if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
          leave_ = true;
        } else if (event.key.repeat == 0) {
          check_.down("key:" + std::to_string(event.key.keysym.scancode), key_name(event.key.keysym), now);
        }
        return;
      case SDL_KEYUP:
        check_.up("key:" + std::to_string(event.key.keysym.scancode), now);
        return;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) check_.release_all(now);
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          display_.refresh();
        }
        return;
      default:
        // Any other event may be a pad's, and which pads are held is worked out again from scratch
        // after each one.
        pads_.handle(event);
        follow_pads(now);
        return;
    }
  }

  // Each pad with a buzzing button held is lit; those let go or unplugged go out.
  void follow_pads(int64_t now) {
    // Compares with the last set: held {3, 5} before and {5, 7} now lets 3 go up and 7 go down,
    // while 5 stays lit untouched.
    std::set<uint8_t> held;
    for (const auto& pad : pads_.pads().pads()) {
      if (pad.code && pad.held != 0) held.insert(*pad.code);
    }
    for (uint8_t code : pads_held_) {
      if (held.count(code) == 0) check_.up(buzzer_id(code), now);
    }
    for (uint8_t code : held) {
      if (pads_held_.count(code) == 0) check_.down(buzzer_id(code), buzzer_name(code), now);
    }
    pads_held_ = std::move(held);
  }

  // Phones press and never hold: each press lights for a moment.
  void take_phone_presses() {
    pc::Keyboard& keyboard = session_.machine().keyboard;
    // Keys are read in pairs, a first byte then a code; only a pair with a zero first byte and a
    // buzzer code is a tap, other pairs are read and dropped, and a lone last byte waits for the
    // next pass.
    while (keyboard.queued() >= 2) {
      const uint8_t first = keyboard.read_key();
      const uint8_t code = keyboard.read_key();
      if (first == 0 && buzzers::is_buzzer_code(code)) check_.tap(buzzer_id(code), buzzer_name(code), now_us());
    }
  }

  // The phones' join card in the legend strip, as during the setup, drawn
  // again when the strip's size changed.
  void show_join_card() {
    auto* phones = session_.phones();
    const Size size = display_.strip_size();
    // Without phones there is no card, and an unchanged or empty strip is not drawn again.
    if (phones == nullptr || size == strip_size_ || size.w <= 0 || size.h <= 0) return;
    strip_size_ = size;
    strip_.assign(static_cast<std::size_t>(size.w) * size.h, text_colour(0));
    draw_join_card(make_join_card(phones->qr(), phones->url(), phones->join_code()), size,
                   strip_.data());
    display_.set_strip(strip_.data(), size);
    shown_ = false;  // presented with the next picture
  }

  void show(int64_t now) {
    show_join_card();
    const auto lit = check_.lit(now);
    // Nothing is redrawn while the lit keys and the highest count are as last shown.
    if (shown_ && lit == shown_lit_ && check_.most() == shown_most_) return;
    render_text(key_check_screen(check_, now), true, pixels_.data());
    display_.present(pixels_.data(), kTextWidth, kTextHeight);
    const std::string title = "Martelo: " + std::to_string(lit.size()) + " held, most " + std::to_string(check_.most());
    SDL_SetWindowTitle(SDL_GetWindowFromID(display_.window_id()), title.c_str());
    shown_ = true;
    shown_lit_ = lit;
    shown_most_ = check_.most();
  }

  int wait_ms(int64_t now) const {
    // A negative value stands for no limit of its own; with phones the loop still wakes every
    // kPhoneLookMs to read their presses.
    int ms = session_.phones() != nullptr ? kPhoneLookMs : -1;
    const auto wake_at = [&](int64_t t) {
      // Rounded up to whole milliseconds and held between 0 and 1000: a change 2500 us away gives
      // (2500 + 999) / 1000 = 3 ms.
      const int until = static_cast<int>(std::clamp<int64_t>((t - now + 999) / 1000, 0, 1000));
      ms = ms < 0 ? until : std::min(ms, until);
    };
    if (const auto next = check_.next_change_us(now)) wake_at(*next);
    const int pads = pads_.look_in_ms(now);
    // The pads' wish joins the others, where a negative one from either side means it sets no
    // limit.
    return ms < 0 ? pads : pads < 0 ? ms : std::min(ms, pads);
  }

  Session& session_;
  Display& display_;
  SdlPads pads_;
  KeyCheck check_{true};
  std::set<uint8_t> pads_held_;
  std::vector<Pixel> pixels_;
  std::vector<Pixel> strip_;
  Size strip_size_;
  std::vector<std::string> shown_lit_;
  int shown_most_ = 0;
  // False until the first present, and set false again by a new join card so the next pass
  // presents.
  bool shown_ = false;
  bool leave_ = false;
};

}  // namespace

// The window's state lives only for this one check, on the caller's thread.
int run_key_check(Session& session, Display& display) { return KeyCheckWindow(session, display).run(); }

}  // namespace frontend::sdl
