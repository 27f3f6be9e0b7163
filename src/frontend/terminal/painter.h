// Draws on the terminal from a thread of its own. The game's thread tells
// it of mode sets and of the party's views, and chooses (as those come)
// between the shell's screen, where the console's text runs down as the
// game prints it, and the alternate screen, which the painter draws: the
// race's picture in half blocks with the legend, the game's text screen
// with the results around it, the lobby, the party's moments, the podium.
//
// While the game waits for a key the painter sleeps until it is woken (the
// game answered keys or resumed, the party's view changed, the terminal was
// resized); otherwise it looks at the picture at a display's pace.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/picture/race_legend.h"
#include "frontend/picture/screen_watch.h"
#include "frontend/session/session.h"
#include "frontend/terminal/cell_grid.h"
#include "frontend/terminal/half_block.h"
#include "frontend/terminal/lobby_screen.h"
#include "frontend/terminal/scene.h"

namespace frontend::terminal {

class Painter {
 public:
  // `legend`: the lanes' legend beside the picture.
  Painter(Session& session, bool legend, Colours colours);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // On the game's thread when it has answered its keys or resumed: look
  // now rather than at the next tick. Never waits for the painter, which
  // holds its lock while it writes to the terminal.
  void look_now();

  // On the game's thread, before the mode changes.
  void on_mode_set(int old_mode, int new_mode);
  // On the game's thread, as the session publishes it: what is drawn.
  void on_party_view(const PartyView& view);
  // A message for the host (see pc::HostReport), from any thread: on
  // standard error at once, or, while the alternate screen is up (where
  // it would land on the drawing), when the shell's screen is back.
  void tell(const std::string& text);
  // Back to the shell's screen for good (the sitting is over), while the
  // terminal's key mode is still the game's.
  void leave();

 private:
  // The game's thread: the shell's screen or the alternate one, for what
  // the game and the party show now.
  void follow(bool graphics, const PartyView& view);
  void show_alternate();
  void show_stream();
  void sleep();
  void stop_and_continue();
  void run();
  // Under the lock: the bytes of one frame, empty when nothing changed.
  std::string frame();
  std::string picture_frame(Scene scene, const PartyView& view, bool changed);
  std::string grid_frame(Scene scene, const PartyView& view, bool changed);
  void clear_all(std::string& out);

  Session& session_;
  pc::Machine& machine_;
  std::mutex mutex_;  // held while writing to the terminal
  int wake_fds_[2] = {-1, -1};
  std::atomic<bool> stop_{false};
  bool alternate_ = false;
  bool came_back_ = false;
  int cols_ = 0;
  int rows_ = 0;
  int picture_rows_ = 0;
  std::optional<Scene> scene_;
  std::shared_ptr<const PartyView> told_view_;  // the latest the session told
  std::shared_ptr<const PartyView> view_;       // the view last drawn
  std::optional<std::chrono::steady_clock::time_point> winner_since_;
  int winner_race_ = 0;
  bool winner_shown_ = false;                // the painter's thread's own: its sleep is timed meanwhile
  std::vector<std::string> held_messages_;   // told while the alternate screen was up
  std::vector<std::string> last_standings_;  // a party's, for the shell's screen at the end
  LaneGeometry geometry_;                    // the race's last, kept for the winner and the replay
  std::vector<Pixel> pixels_;                // the picture of the frame being drawn
  HalfBlockCanvas canvas_;
  GridPainter grid_painter_;
  ScreenWatch watch_;
  bool legend_on_;
  RaceLegend legend_;
  std::optional<JoinCard> join_;
  std::thread thread_;  // last: starts once the rest is set up
};

}  // namespace frontend::terminal
