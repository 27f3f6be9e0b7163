#include "frontend/window/sdl/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>
#include <vector>

#include "frontend/window/held_output.h"
#include "frontend/buzzers/phone_buzzers.h"
#include "frontend/keys/key_translation.h"
#include "frontend/picture/screen_picture.h"
#include "frontend/picture/screen_watch.h"
#include "frontend/session/session.h"
#include "frontend/window/host_lines.h"
#include "frontend/window/legend_strip.h"
#include "frontend/window/party_overlay.h"
#include "frontend/window/typematic.h"
#include "frontend/window/window_moments.h"
#include "frontend/window/sdl/game_thread.h"
#include "frontend/window/sdl/key_check_window.h"
#include "frontend/window/sdl/latency_trace.h"
#include "frontend/window/sdl/sdl_audio.h"
#include "frontend/window/sdl/sdl_keys.h"
#include "frontend/window/sdl/sdl_pads.h"
#include "frontend/window/sdl/quiet_stderr.h"
#include "frontend/window/sdl/sdl_video.h"
#include "pc/exit_status.h"
#include "pc/machine.h"

namespace frontend::sdl {

namespace {

// How often the picture is looked at for changes (the game draws without
// telling anyone, though the keyboard tells when it has answered its keys):
// every millisecond for a moment after a key, when the game is about to
// draw its answer; else once a display frame; and once the picture has
// stood still for a second, every 50 ms, which keeps an idle race off the
// CPU (each look also pumps the window system's events).
constexpr int kWatchIntervalAfterKeyMs = 1;
constexpr int kWatchIntervalIdleMs = 16;
constexpr int64_t kAfterKeyUs = 100'000;
// The cursor and blinking text change phase this often.
constexpr int64_t kBlinkHalfPeriodUs = 250'000;
// The window's first picture waits this long at most for the game's first
// question.
constexpr int64_t kFirstPictureWaitUs = 200'000;
// After the game ends, keys typed in this time (the last mashes of a race)
// do not close the results.
constexpr int64_t kEndGraceUs = 1'000'000;
// How long a closed window waits for the game to stop before the process
// ends regardless.
constexpr auto kShutdownWait = std::chrono::milliseconds(300);

// The sooner of two waits in milliseconds, -1 standing for no end.
int earliest_ms(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

class WindowSession {
 public:
  WindowSession(Session& session, Display& display, GameThread& game, const HostLines& host_lines)
      : session_(session),
        machine_(session.machine()),
        display_(display),
        game_(game),
        pads_(session.buzzer_codes()),
        typematic_(TypematicRate{}, session.options().key_repeat),
        text_pixels_(static_cast<std::size_t>(kTextWidth) * kTextHeight),
        graphics_pixels_(pc::Vga::kShownSize),
        frame_interval_us_(display.frame_interval_us()) {
    legend_.set_host_lines(&host_lines);
    moments_.set_host_lines(&host_lines);
    if (auto* phones = session.phones()) {
      JoinCard card = make_join_card(phones->qr(), phones->url(), phones->join_code());
      overlay_.set_join_card(card);
      legend_.set_join_card(std::move(card));
    }
  }
  ~WindowSession() { game_.set_audio(nullptr); }

  int run();

 private:
  void handle(const SDL_Event& event);
  void send(const KeyCodes& codes);
  void key_down(const SDL_KeyboardEvent& event);
  void text_input(const char* text);
  void close();
  void present_if_changed(int64_t now);
  bool update_overlay();
  bool update_moments(int64_t now);
  bool keys_held() const { return ended_us_ >= 0 || moments_.holds_keys(now_us()); }
  void first_question_shown();
  void open_audio();
  int wait_timeout_ms(int64_t now) const;

  Session& session_;
  pc::Machine& machine_;
  Display& display_;
  GameThread& game_;
  SdlPads pads_;
  KeyTranslator translator_;
  Typematic typematic_;
  ScreenWatch watch_;
  LegendStrip legend_;
  PartyOverlay overlay_;
  WindowMoments moments_;
  LatencyTrace latency_;
  std::vector<Pixel> text_pixels_;
  std::vector<Pixel> graphics_pixels_;
  SDL_Scancode text_key_ = SDL_SCANCODE_UNKNOWN;  // the key whose text is awaited
  int64_t opened_us_ = 0;  // when the window's loop started
  int64_t ended_us_ = -1;
  int64_t last_key_us_ = -1'000'000;  // when a key last went to the game
  bool look_pending_ = true;          // the game has told of a picture not looked at yet
  Uint32 wake_event_ = 0;
  int64_t last_present_us_ = -1'000'000;
  int64_t frame_interval_us_;
  std::unique_ptr<SdlAudio> audio_;
  bool presented_ = false;
  bool question_shown_ = false;  // the game's first question has been presented
  bool audio_opened_ = false;
  bool closed_ = false;
  bool leave_ = false;
};

void WindowSession::send(const KeyCodes& codes) {
  latency_.key();
  for (const pc::KeyCode key : codes) machine_.keyboard.push(key);
  last_key_us_ = now_us();
}

void WindowSession::close() {
  closed_ = true;
  leave_ = true;
}

void WindowSession::key_down(const SDL_KeyboardEvent& event) {
  const KeyPress press = key_press(event);
  switch (window_command(press)) {
    case WindowCommand::ToggleFullScreen:
      if (!press.repeat) display_.toggle_full_screen();
      return;
    case WindowCommand::SaveScreenshot:
      if (!press.repeat) {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        std::error_code ec;
        const auto file = screenshot_path(std::filesystem::current_path(ec), local);
        if (session_.save_screenshot(file)) std::fprintf(stderr, "martelo: screenshot saved as %s\n", file.c_str());
      }
      return;
    case WindowCommand::None:
      break;
  }
  if (ended_us_ >= 0) {
    // The game is over and the results are on the screen: a key closes them.
    if (!press.repeat && press.key != Key::Modifier && now_us() - ended_us_ >= kEndGraceUs) leave_ = true;
    return;
  }
  if (moments_.holds_keys(now_us())) return;  // the winner's banner: the race's last mashes
  const KeyTranslator::Result result = translator_.key_down(press);
  if (result.awaits_text) text_key_ = event.keysym.scancode;
  if (!result.codes.empty()) {
    send(result.codes);
    typematic_.press(event.keysym.scancode, result.codes, now_us());
  }
}

void WindowSession::text_input(const char* text) {
  if (keys_held()) return;
  const KeyCodes codes = translator_.text(text);
  if (codes.empty()) return;
  send(codes);
  typematic_.press(text_key_, codes, now_us());
}

void WindowSession::handle(const SDL_Event& event) {
  if (event.type == wake_event_) {
    look_pending_ = true;
    return;
  }
  // A pad's buzzer is a key for the game, not for the results or the
  // session's own questions.
  if (const auto code = pads_.handle(event); code && !keys_held()) send({pc::KeyCode::extended(*code)});
  switch (event.type) {
    case SDL_QUIT:
      close();
      break;
    case SDL_KEYDOWN:
      key_down(event.key);
      break;
    case SDL_KEYUP:
      typematic_.release(event.key.keysym.scancode);
      break;
    case SDL_TEXTINPUT:
      text_input(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          typematic_.release_all();  // no key stays held, none repeats
          break;
        case SDL_WINDOWEVENT_CLOSE:
          close();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
          // Before the first picture there is nothing to show again: the
          // first present follows at once.
          if (presented_) display_.refresh();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void WindowSession::present_if_changed(int64_t now) {
  // At the display's rate at most: a change seen sooner is presented when
  // the next frame is due (the loop looks again by then).
  if (now - last_present_us_ < frame_interval_us_) return;
  // The first picture is the game's first question, unless the game is slow
  // to come to it: the first frame costs the most (its buffers are new), and
  // a start-up screen shown just before the question would hold the
  // question back by a frame.
  if (!presented_ && !game_.settled() && !game_.done() && now - opened_us_ < kFirstPictureWaitUs) return;
  look_pending_ = false;
  const bool blink_visible = (now / kBlinkHalfPeriodUs) % 2 == 0;
  // The game has waited for a key: the picture now is its first question.
  const bool settled = game_.settled();
  const bool legend_changed = session_.options().legend &&
                              legend_.update(*session_.race_view(), *session_.party_view(), display_.strip_size());
  if (legend_changed) display_.set_strip(legend_.pixels(), legend_.size());
  const bool moments_changed = update_moments(now);
  const bool overlay_changed = update_overlay();
  const bool around_changed = legend_changed || overlay_changed || moments_changed;
  const ScreenChange change = watch_.look(machine_.vga, blink_visible);
  if (change == ScreenChange::kNone && !around_changed) {
    if (settled) first_question_shown();
    return;
  }
  latency_.seen();
  if (machine_.vga.mode() == pc::Vga::kGraphicsMode) {
    render_graphics(machine_.vga.window(), machine_.vga.dac(), graphics_pixels_.data());
    display_.present(graphics_pixels_.data(), pc::Vga::kWidth, pc::Vga::kHeight);
  } else {
    const pc::TextScreen::Snapshot screen = machine_.vga.text().snapshot();
    if (change == ScreenChange::kBlink && !around_changed && !has_blinking_text(screen)) {
      // The cursor blinked, nothing else: its cell alone is drawn again.
      render_text_cell(screen, blink_visible, screen.cursor_row, screen.cursor_col, text_pixels_.data());
      const Rect cell{screen.cursor_col * kCellWidth, screen.cursor_row * kCellHeight, kCellWidth, kCellHeight};
      display_.present_part(text_pixels_.data(), kTextWidth, kTextHeight, cell);
    } else {
      render_text(screen, blink_visible, text_pixels_.data());
      display_.present(text_pixels_.data(), kTextWidth, kTextHeight);
    }
  }
  last_present_us_ = now;
  presented_ = true;
  latency_.frame();
  if (settled) first_question_shown();
}

// The party's overlay, composed again when its view, the race's or the
// picture's size changed; true when what is blended over the picture did.
bool WindowSession::update_overlay() {
  if (!overlay_.update(moments_.overlay_view(), *session_.race_view(), display_.picture_size())) return false;
  const Canvas& canvas = overlay_.canvas();
  if (overlay_.shown()) {
    display_.set_overlay(canvas.pixels(), canvas.size(), canvas.used());
  } else {
    display_.clear_overlay();
  }
  return true;
}

// The moments between races: the view the overlay shows, and the window's
// own backdrop while the results or the podium take the whole window.
bool WindowSession::update_moments(int64_t now) {
  const bool text_mode = machine_.vga.mode() != pc::Vga::kGraphicsMode;
  if (!moments_.update(session_.party_view(), text_mode, display_.output_size(), now)) return false;
  if (moments_.backdrop_shown()) {
    const Canvas& backdrop = moments_.backdrop();
    display_.set_backdrop(backdrop.pixels(), backdrop.size(), moments_.backdrop_picture());
  } else {
    display_.clear_backdrop();
  }
  return true;
}

void WindowSession::first_question_shown() {
  latency_.first_question_shown();
  question_shown_ = true;
}

// The sound device opens once the first question is on the screen: no sound
// comes before it, and opening a device (a sound server's connection) would
// only delay it.
void WindowSession::open_audio() {
  if (audio_opened_) return;
  audio_opened_ = true;
  if (session_.card() == nullptr) return;
  std::string error;
  audio_ = SdlAudio::open(*session_.card(), error);
  if (!audio_) {
    std::fprintf(stderr, "martelo: no sound (%s); the race runs silently\n", error.c_str());
    return;
  }
  if (latency_.on) {
    std::fprintf(stderr, "martelo: sound at %d Hz, %d frames a buffer (%.1f ms)\n", audio_->rate_hz(),
                 audio_->buffer_frames(), audio_->buffer_frames() * 1000.0 / audio_->rate_hz());
  }
  game_.set_audio(audio_.get());
}

int WindowSession::wait_timeout_ms(int64_t now) const {
  std::optional<int64_t> wake;
  auto wake_at = [&wake](int64_t t) {
    if (!wake || t < *wake) wake = t;
  };
  if (const auto repeat = typematic_.next_due_us()) wake_at(*repeat);
  if (const auto moment = moments_.wake_us()) wake_at(*moment + 1000);
  const bool after_key = now - last_key_us_ < kAfterKeyUs;
  const bool game_idle = machine_.keyboard.game_waiting() || game_.done();
  if (after_key) {
    wake_at(now + kWatchIntervalAfterKeyMs * 1000);
  } else if (!game_idle) {
    // The game is drawing or pausing of its own accord (the title, a fade).
    wake_at(now + kWatchIntervalIdleMs * 1000);
  } else {
    // The game waits for a key and nothing changes until one comes: one
    // more look at what it left, the text cursor's blink, then nothing
    // until an event.
    if (look_pending_) wake_at(std::max(now, last_present_us_ + frame_interval_us_));
    // A millisecond past the blink: a wait that ends a little early (SDL
    // counts whole milliseconds) would find no change and wait again.
    if (machine_.vga.mode() != pc::Vga::kGraphicsMode) {
      wake_at((now / kBlinkHalfPeriodUs + 1) * kBlinkHalfPeriodUs + 1000);
    }
  }
  if (!wake) return -1;
  // A game waiting for a key sleeps until the blink (or an event); else the
  // picture is looked at once a display frame at least.
  const int64_t longest_ms = game_idle && !after_key ? kBlinkHalfPeriodUs / 1000 : kWatchIntervalIdleMs;
  return static_cast<int>(std::clamp<int64_t>((*wake - now + 999) / 1000, 0, longest_ms));
}

int WindowSession::run() {
  wake_event_ = SDL_RegisterEvents(1);
  SDL_StartTextInput();
  game_.show(wake_event_);
  opened_us_ = now_us();

  while (!leave_) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, earliest_ms(wait_timeout_ms(now_us()), pads_.look_in_ms(now_us()))) != 0) {
      handle(event);
      // Every waiting event, in order: no press is dropped or merged.
      while (!leave_ && SDL_PollEvent(&event) != 0) handle(event);
    }
    const int64_t now = now_us();
    pads_.look(now);
    for (const auto& codes : typematic_.due(now)) {
      if (!keys_held()) send(codes);
    }
    if (ended_us_ < 0 && game_.done()) {
      // Races end at the session's prompt, by the host's Esc: the window
      // goes with them. A game that ended otherwise (bad files) leaves its
      // words on the screen until a key.
      if (game_.status() == pc::exit_status::kOk) leave_ = true;
      ended_us_ = now;
      typematic_.release_all();
    }
    present_if_changed(now);
    if (question_shown_) open_audio();
  }

  if (!closed_) return game_.status();  // a key after the results
  if (game_.done()) return game_.status();
  // Closed while the game runs: stop its machine and end at once, even if
  // the game is inside a pause.
  machine_.keyboard.power_off(pc::exit_status::kWindowClosed);
  if (game_.join_within(kShutdownWait)) return pc::exit_status::kWindowClosed;
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(pc::exit_status::kWindowClosed);
}

// Opens SDL's video on a real display. SDL falls back on drivers that show
// nothing (offscreen, dummy) when no display answers; those count as no
// display unless SDL_VIDEODRIVER asked for them.
bool open_display_driver(std::string& error) {
  QuietStderr quiet;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  const std::string driver = SDL_GetCurrentVideoDriver();
  const bool asked = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!asked && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    SDL_Quit();
    error = "neither DISPLAY nor WAYLAND_DISPLAY leads to one";
    return false;
  }
  return true;
}

}  // namespace

// The keyboard check plays no game: a window and a session for its buzzers.
std::optional<int> run_key_check_window(const Options& options, const SessionExtras& extras) {
  if (std::string error; !open_display_driver(error)) {
    std::fprintf(stderr, "martelo: no display (%s); the keyboard check runs in the terminal\n", error.c_str());
    return std::nullopt;
  }
  int status = 0;
  {
    Display display(options.legend);
    if (!display.ok()) {
      std::fprintf(stderr, "martelo: cannot open a window (%s); the keyboard check runs in the terminal\n",
                   display.error().c_str());
      SDL_Quit();
      return std::nullopt;
    }
    pc::RealClock clock;
    Session session(options, clock, stdout, extras);
    status = run_key_check(session, display);
  }
  SDL_Quit();
  return status;
}

std::optional<int> run_window(const Options& options, const SessionExtras& extras) {
  if (options.check_keys) return run_key_check_window(options, extras);
  pc::RealClock clock;
  HeldOutput held;
  HostLines host_lines;  // outlives the session, which tells them
  auto make_session = [&options, &clock, &held, &host_lines, &extras] {
    auto session = std::make_unique<Session>(options, clock, held.out(), extras);
    held.hold(session->machine());
    session->tell_host(held.err(), [&host_lines](const std::string& text) { host_lines.add(text); });
    // The window draws the lobby itself: its lines would only repeat it.
    if (options.party) session->on_lobby([](const std::string&) {});
    return session;
  };
  GameThread game(make_session, held);
  if (std::string error; !open_display_driver(error)) {
    game.abandon();
    std::fprintf(stderr, "martelo: no display (%s); playing in the terminal\n", error.c_str());
    return std::nullopt;
  }
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  int status = 0;
  {
    Display display(options.legend);
    if (!display.ok()) {
      game.abandon();
      std::fprintf(stderr, "martelo: cannot open a window (%s); playing in the terminal\n", display.error().c_str());
      SDL_Quit();
      return std::nullopt;
    }
    Session& session = game.session();
    WindowSession window(session, display, game, host_lines);
    status = session.finish(window.run());
  }
  SDL_Quit();
  return status;
}

}  // namespace frontend::sdl
