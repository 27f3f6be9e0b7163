/*
 * Runs a painter thread that sleeps on a non-blocking pipe and, each time it wakes, builds one
 * frame under mutex_ and writes it to standard output. The game's thread feeds it: on_party_view
 * stores the view and wakes it, and both callbacks switch screens through follow, whose
 * show_alternate and show_stream take the lock themselves. frame chooses the scene, clears the
 * screen when needed, and hands over to picture_frame (the half-block picture with a grid around
 * it) or to grid_frame. stop_ ends the loop and keeps the game's calls from switching screens
 * afterwards.
 */
#include "frontend/terminal/painter.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <vector>

#include "frontend/buzzers/phone_buzzers.h"
#include "frontend/keys/terminal_mode.h"
#include "frontend/terminal/alternate_screen.h"
#include "frontend/terminal/picture_overlay.h"
#include "frontend/terminal/podium_screen.h"
#include "frontend/terminal/results_screen.h"
#include "frontend/terminal/terminal_style.h"

namespace frontend::terminal {

namespace {

// How often the picture is looked at for changes.
constexpr auto kFrameInterval = std::chrono::milliseconds(15);

// Falls back to 80x24 when the ioctl fails or reports a zero size, so the layout never works from
// zero.
void terminal_size(int& cols, int& rows) {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
  } else {
    cols = 80;
    rows = 24;
  }
}

}  // namespace

Painter::Painter(Session& session, bool legend, Colours colours)
    : session_(session),
      machine_(session.machine()),
      told_view_(session.party_view()),
      canvas_(colours),
      grid_painter_(colours),
      legend_on_(legend) {
  if (buzzers::PhoneBuzzers* phones = session.phones()) {
    join_ = JoinCard{phones->url(), phones->join_code(), &phones->qr()};
  }
  // The pipe is non-blocking, so look_now never waits and sleep can drain it; if creating it
  // fails, both ends stay at -1 and look_now writes nothing.
  if (pipe2(wake_fds_, O_CLOEXEC | O_NONBLOCK) != 0) wake_fds_[0] = wake_fds_[1] = -1;
  set_painter_wake_fd(wake_fds_[1]);
  // The window-size signal goes to wake_painter, with the pipe's write end handed over first; the
  // thread starts last, once every member is set.
  std::signal(SIGWINCH, wake_painter);
  thread_ = std::thread([this] { run(); });
}

Painter::~Painter() {
  // stop_ is set before the wake, so the thread, which may be in an untimed poll, wakes, sees it
  // and leaves its loop before join.
  stop_.store(true);
  look_now();
  thread_.join();
  // The signal handler and its descriptor are withdrawn before the pipe is closed, and show_stream
  // then restores the shell's screen and prints the held messages.
  std::signal(SIGWINCH, SIG_DFL);
  set_painter_wake_fd(-1);
  for (int fd : wake_fds_) {
    if (fd >= 0) close(fd);
  }
  show_stream();
}

void Painter::look_now() {
  const char byte = 'w';
  // A full pipe makes the write fail, which does no harm because a wake is already pending.
  if (wake_fds_[1] >= 0) [[maybe_unused]]
    auto n = write(wake_fds_[1], &byte, 1);
}

void Painter::on_mode_set(int, int new_mode) {
  // After leave or destruction the screens are no longer switched.
  if (stop_.load()) return;
  std::shared_ptr<const PartyView> view;
  {
    std::lock_guard lock(mutex_);
    // Only the pointer is copied under the lock; follow runs without the lock because
    // show_alternate and show_stream lock the same non-recursive mutex.
    view = told_view_;
  }
  follow(new_mode == pc::Vga::kGraphicsMode, *view);
}

void Painter::on_party_view(const PartyView& view) {
  if (stop_.load()) return;
  {
    std::lock_guard lock(mutex_);
    // A fresh copy is made each time, so frame's pointer comparison counts every told view as a
    // change.
    told_view_ = std::make_shared<const PartyView>(view);
  }
  follow(machine_.vga.mode() == pc::Vga::kGraphicsMode, view);
  look_now();
}

void Painter::tell(const std::string& text) {
  std::lock_guard lock(mutex_);
  // The check and the push share the lock with show_stream, so a message is either held and
  // printed there or printed now.
  if (alternate_) {
    held_messages_.push_back(text);
  } else {
    std::fprintf(stderr, "martelo: %s\n", text.c_str());
  }
}

void Painter::leave() {
  // stop_ is set first, so the thread's loop and the game's callbacks stop switching screens
  // before the standings are printed.
  stop_.store(true);
  show_stream();
  // A party drew everything on the alternate screen: the night's standings
  // stay on the shell's.
  std::lock_guard lock(mutex_);
  for (const std::string& line : last_standings_) std::printf("%s\n", printable(line).c_str());
  std::fflush(stdout);
}

void Painter::follow(bool graphics, const PartyView& view) {
  if (choose_scene(view, graphics, 0) == Scene::Stream) {
    show_stream();
  } else {
    show_alternate();
  }
}

void Painter::show_alternate() {
  std::lock_guard lock(mutex_);
  if (alternate_) return;
  machine_.console.set_mirror(nullptr);  // the console's text would land on the drawing
  enter_alternate_screen();
  alternate_ = true;
  // Forgetting the scene and both painters' cells makes the first frame on the alternate screen
  // draw everything.
  scene_.reset();
  canvas_.invalidate();
  grid_painter_.invalidate();
  watch_ = ScreenWatch{};
}

void Painter::show_stream() {
  std::lock_guard lock(mutex_);
  if (!alternate_) return;
  alternate_ = false;
  // Drawing bytes still buffered are flushed while the alternate screen is up, before leaving it.
  std::fflush(stdout);
  leave_alternate_screen();
  machine_.console.set_mirror(stdout);
  for (const std::string& text : held_messages_) std::fprintf(stderr, "martelo: %s\n", text.c_str());
  held_messages_.clear();
}

// Sleeps until woken, or for a frame while the game is busy or the
// winner's picture is timed.
void Painter::sleep() {
  pollfd fd{wake_fds_[0], POLLIN, 0};
  // The poll is timed while the winner scene is shown, because winner_ms feeds choose_scene, and
  // also while the game is not waiting for a key; otherwise it waits for a wake.
  const bool timed = winner_shown_ || !machine_.keyboard.game_waiting();
  const int timeout_ms = timed ? static_cast<int>(kFrameInterval.count()) : -1;
  if (fd.fd < 0 || poll(&fd, 1, timeout_ms) <= 0) return;
  char drain[64];
  // Several wakes collapse into one frame; the non-blocking read stops once the pipe is empty.
  while (read(fd.fd, drain, sizeof drain) > 0) {
  }
}

// Under the lock, between two frames.
void Painter::stop_and_continue() {
  std::fflush(stdout);
  // Whether the alternate screen was up is read before leaving it, so it is entered again only in
  // that case; came_back_ makes the next frame clear the screen and redraw everything.
  const bool shown = alternate_screen_shown();
  leave_alternate_screen();
  stop_now();
  if (!shown) return;
  enter_alternate_screen();
  came_back_ = true;
}

void Painter::run() {
  while (!stop_.load()) {
    sleep();
    std::lock_guard lock(mutex_);
    // A pending stop is handled under the lock and between frames, so no half-written frame is
    // left on the screen.
    if (take_pending_stop()) stop_and_continue();
    if (stop_.load() || !alternate_) continue;
    const std::string bytes = frame();
    // An unchanged frame writes nothing.
    if (bytes.empty()) continue;
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
  }
}

void Painter::clear_all(std::string& out) {
  out += "\x1b[0m\x1b[2J";
  canvas_.invalidate();
  grid_painter_.invalidate();
}

std::string Painter::frame() {
  std::string out;
  int cols = 0;
  int rows = 0;
  terminal_size(cols, rows);
  const bool resized = cols != cols_ || rows != rows_;
  cols_ = cols;
  rows_ = rows;
  const std::shared_ptr<const PartyView> view = told_view_;
  // The standings that leave prints are the last non-empty ones of a party.
  if (view->party && !view->standings.empty()) last_standings_ = view->standings;
  if (view->stage == PartyStage::Winner && view->picture) {
    // The winner's timer starts when the winner stage with a picture begins, and starts again for
    // each new race number, for example going from race 3's winner straight to race 4's.
    if (!winner_since_ || winner_race_ != view->race_number) winner_since_ = std::chrono::steady_clock::now();
    winner_race_ = view->race_number;
  } else {
    winner_since_.reset();
  }
  const int64_t winner_ms = winner_since_ ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - *winner_since_)
                                                .count()
                                          : 0;
  const bool graphics = machine_.vga.mode() == pc::Vga::kGraphicsMode;
  const Scene scene = choose_scene(*view, graphics, winner_ms);
  winner_shown_ = scene == Scene::Winner;
  if (scene == Scene::Stream) return out;  // the game's thread is on its way back to the shell's screen
  const bool new_scene = !scene_ || *scene_ != scene;
  // The screen is cleared when the size changed, after a stop, or when moving between a picture
  // scene and a grid scene, because each painter knows only its own cells.
  if (resized || came_back_ || (scene_ && is_picture_scene(*scene_) != is_picture_scene(scene))) clear_all(out);
  // view != view_ compares pointers, so any view told since the last frame counts as a change.
  const bool changed = resized || came_back_ || new_scene || view != view_;
  scene_ = scene;
  view_ = view;
  came_back_ = false;
  out += is_picture_scene(scene) ? picture_frame(scene, *view, changed) : grid_frame(scene, *view, changed);
  return out;
}

std::string Painter::picture_frame(Scene scene, const PartyView& view, bool changed) {
  const bool vga_changed = watch_.changed(machine_.vga, true);
  // Nothing is drawn unless something changed or, for the live picture, the VGA state did.
  if (!changed && !(scene == Scene::Picture && vga_changed)) return {};
  pixels_.resize(pc::Vga::kShownSize);
  if (scene == Scene::Picture) {
    render_graphics(machine_.vga.window(), machine_.vga.dac(), pixels_.data());
  } else {
    // The other picture scenes draw the party's stored picture with its own DAC.
    render_graphics(view.picture->pixels.data(), view.picture->dac, pixels_.data());
  }
  // These rows at the bottom are kept for the moment's words, and only in a party.
  const int reserved = view.party ? moment_rows(scene, view, rows_) : 0;
  const int picture_rows = rows_ - reserved;
  std::string out;
  if (picture_rows != picture_rows_) {
    picture_rows_ = picture_rows;
    grid_painter_.invalidate();  // the canvas clears the screen at a new size
  }
  out += canvas_.draw(pixels_.data(), pc::Vga::kWidth, pc::Vga::kHeight, cols_, picture_rows);
  const CellLayout layout = half_block_layout(cols_, picture_rows);
  const std::shared_ptr<const RaceView> race = session_.race_view();
  // A runner height of 0 keeps the previous geometry, so later scenes can still place their
  // labels.
  if (race->runner_height > 0) geometry_ = {race->runner_height, race->lane_overlap};
  // Around the picture: black, the legend, the moment's words.
  CellGrid grid(cols_, rows_, kPlainStyle);
  // The grid covers everything except the picture's area, which is marked as a hole.
  grid.hole(layout.top, layout.left, layout.rows, layout.cols);
  if (legend_on_ && view.party) {
    // The party's names during the race, and beside its last picture.
    if (race->phase == RacePhase::Race || scene != Scene::Picture) {
      draw_lane_labels(grid, lane_labels(view, *race), geometry_, layout);
    }
  } else if (legend_on_) {
    legend_.refresh(*race);
    draw_lane_labels(grid, key_labels(legend_.lanes()), legend_.geometry(), layout);
  }
  draw_moment(grid, scene, view, reserved);
  out += grid_painter_.draw(grid);
  return out;
}

std::string Painter::grid_frame(Scene scene, const PartyView& view, bool changed) {
  const bool text_changed = watch_.changed(machine_.vga, true);
  if (!changed && !(scene == Scene::Text && text_changed)) return {};
  // Zero picture rows makes the next picture frame see a new row count and invalidate the grid
  // painter.
  picture_rows_ = 0;
  CellGrid grid(cols_, rows_, kPlainStyle);
  switch (scene) {
    case Scene::Lobby:
      draw_lobby(grid, view, join_ ? &*join_ : nullptr);
      break;
    case Scene::Podium:
      draw_podium(grid, view);
      break;
    default:
      // Any other grid scene shows the game's text screen.
      draw_text_phase(grid, machine_.vga.text().snapshot(), view);
      break;
  }
  return grid_painter_.draw(grid);
}

}  // namespace frontend::terminal
