// One run of Martelo as the command line asks for it, shared by every
// frontend: the virtual PC on the frontend's clock, the data directory, the
// sound card (or none), the game's globals reset, the race's view for the
// frontends, the screenshot and the sound recording the options ask for, and
// the exit status.
//
// A frontend builds a Session, adds its own screen, keys and sound to the
// machine, then calls play() (again for another race) and finish(). What
// the program's build has beyond the game (the phones' server, charts, PNG
// pictures) comes in through SessionExtras.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/party/sitting.h"
#include "frontend/session/instant_replay.h"
#include "frontend/session/options.h"
#include "frontend/session/party_watch.h"
#include "frontend/session/race_watch.h"
#include "pc/gf1.h"
#include "pc/machine.h"

namespace frontend {

class AudioCapture;
class PartyNight;
class RaceReports;
}  // namespace frontend
namespace party {
class Lobby;
class Roster;
}  // namespace party
namespace frontend {
namespace buzzers {
class CodePool;
class PhoneBuzzers;
class PhoneDesk;
}  // namespace buzzers

// Where the game's pictures and sounds are when --data is not given: the
// "data" folder next to the binary (a build tree), else the installed
// share/martelo folder beside the binary's bin folder.
std::filesystem::path default_data_dir();

// Loads the game afresh (its globals at their start values) and runs it on
// `machine`, which is bound for the call. `game_args` starts with the program
// name. Returns the program's exit status; a machine that stops under the
// game (keys ran out, window closed) gives the stop's status, and its reason
// goes to standard error.
int run_game(pc::Machine& machine, const std::vector<std::string>& game_args);

class Session;

// What the program adds to each session, where its build has it; the
// browser's has none of them, and a session without one does without.
struct SessionExtras {
  // Starts the phones' server for --buzzers, tells the host on `out` where
  // phones reach it, and has the phones follow the session's races. Throws
  // std::runtime_error when it cannot listen. Without it, --buzzers is
  // refused.
  std::function<std::shared_ptr<buzzers::PhoneBuzzers>(Session& session, std::FILE* out)> start_phones;
  // Draws each race's chart (see party::Sitting); without it, a chart the
  // options ask for is told as not written.
  party::ChartWriter draw_chart;
  // Saves what the VGA shows as PNG (see save_screen_png); without it no
  // screenshot is saved.
  std::function<bool(const pc::Vga& vga, const std::filesystem::path& file, std::string& error)> save_png;
};

class Session {
 public:
  // Throws std::runtime_error when the phones' server cannot listen.
  // The session's own words to the host (where the phones reach it) go to
  // `out`.
  Session(const Options& options, pc::Clock& clock, std::FILE* out = stdout, SessionExtras extras = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const Options& options() const { return options_; }
  pc::Machine& machine() { return machine_; }
  pc::Clock& clock() { return clock_; }
  // Null on a PC without a card.
  pc::Gf1* card() { return card_.get(); }
  // The codes of every buzzer of the sitting, phones and gamepads alike.
  buzzers::CodePool& buzzer_codes() { return *buzzer_codes_; }
  // What the phones ask of a --party's lobby (to join under a name, to
  // leave) and which of them are on the line; the phones' server fills it.
  buzzers::PhoneDesk& phone_desk() { return *phone_desk_; }
  // The phones' server (--buzzers), else null. Its address and QR code have
  // been written on the session's `out`.
  buzzers::PhoneBuzzers* phones() { return phones_.get(); }

  // What frontends may know of the race, taken on the game's thread: the
  // latest view (any thread), and each new one as it is taken (told on the
  // game's thread; set before the game runs).
  std::shared_ptr<const RaceView> race_view() const { return race_watch_->view(); }
  const RaceWatch& race_watch() const { return *race_watch_; }
  void on_race_view(std::function<void(const RaceView&)> listener) { race_watch_->on_view(std::move(listener)); }

  // What frontends show around the game (the lobby, the results' panel and
  // prompt, the moments of a party): the latest view (any thread), and each
  // new one as it is published (told on the game's thread; set before the
  // game runs).
  std::shared_ptr<const PartyView> party_view() const { return party_watch_->view(); }
  void on_party_view(std::function<void(const PartyView&)> listener) { party_watch_->on_view(std::move(listener)); }

  // A message for the person at the host goes to `err` as a "martelo: "
  // line and is also handed to `shown` (on the thread that tells it): for
  // the window, which shows it in a place of its own, as standard error is
  // out of sight there. The game's screen stays the game's.
  void tell_host(std::FILE* err, std::function<void(const std::string& text)> shown);

  // Told of each video mode set, on the game's thread, before the mode
  // changes, after the session's own screenshot.
  void on_mode_set(std::function<void(int old_mode, int new_mode)> observer);

  // Saves what the VGA shows as PNG into `file`; a failure is told on
  // standard error. True when saved.
  bool save_screenshot(const std::filesystem::path& file);

  // Starts recording the card into the options' --audio-out file, following
  // the machine's clock. False with `error` set when there is nothing to
  // record (no card).
  bool record_audio(std::string& error);

  // Runs the game once, start to end, on the calling thread; a race it ran
  // to its end is then reported under its output (see RaceReports).
  int play();

  // Races until the host leaves, for the interactive frontends: after each
  // race that ended well, the results stay on the screen below a line of
  // the session's own until the host presses Enter (the game runs again, as
  // if its command were typed again) or Esc (the sitting ends). Every other
  // key, and all that was typed before the line appeared, is ignored. A race
  // that ended otherwise (bad files, the machine stopped) ends the sitting.
  //
  // With --party the lobby comes first (see party_lobby.h): guests join
  // with their keys, Enter starts, and the game's own setup is typed for the
  // host with the lobby's players; on the title the session counts the race
  // in and presses the title's key (see party_countdown.h); when the race
  // leaves graphics mode its last picture and winner are published. At the
  // results, Enter races again with them, R replays the race's last
  // seconds slowly (see instant_replay.h), L goes back to the lobby, Esc
  // asks once more and a second Esc ends the night with its podium (see
  // party_night.h) until a key. A sitting with a race behind it keeps its
  // standings in sittings.csv however it ends.
  int play_sitting();

  // What the lobby shows, told on the game's thread after each key it took;
  // without it the lobby's lines go to the host (see tell_host).
  void on_lobby(std::function<void(const std::string& line)> shown) { lobby_shown_ = std::move(shown); }

  // The races' records and the sitting's standings, as the reports took them.
  const RaceReports& reports() const { return *reports_; }

  // A party's players, to name the runners of the races' records by (see
  // RaceReports::set_party); null for keys only. Must outlive the session.
  void set_party(const party::Roster* roster);

  // Told after each race of a sitting, with its number (1, 2 ...) and exit
  // status, before the host is asked for the next.
  void after_race(std::function<void(int race_number, int status)> listener);

  // After the last race: the screenshot of a run that stopped in graphics
  // mode, the end of the recording. Returns the run's exit status; a run
  // that ended well but could not save its screenshot, its recording, a
  // race's history or chart gives exit_status::kOutputNotSaved.
  int finish(int status);

 private:
  void keep_recording();
  // After a race: another, the lobby, the end the host asked for, or the
  // end of a machine that stopped (the window closed, the input ended) or
  // a race that went wrong.
  enum class Next { Race, Lobby, Quit, Gone };
  Next host_wants_another_race();
  // The session's line under the results, on the console's copy and in the
  // party's view.
  void show_prompt(const std::string& prompt);
  // A party's Esc at the results asks again: true for a second Esc.
  bool host_ends_night();
  // The party's R at the results: the last race again, slowly.
  void replay_last_race();
  // Plays race `race_number`, tells the listeners, then asks the host
  // what next; a race that did not end well ends the sitting.
  Next race_of_sitting(int race_number, int& status);
  int play_party_sitting();
  // Publishes the lobby as it stands after a key.
  void show_lobby(const party::Lobby& lobby);
  // The race has left graphics mode: its last picture and its winner.
  void show_winner();
  // The end of a party's night, shown until a key.
  void show_podium();
  // Keeps the party's standings in sittings.csv.
  void save_sitting();
  // Whether a phone's token is on the line, as the phones' server knows it.
  std::function<bool(const std::string& token)> phone_links() const;

  const Options& options_;
  pc::Clock& clock_;
  pc::Machine machine_;
  std::unique_ptr<pc::Gf1> card_;
  std::unique_ptr<RaceWatch> race_watch_;
  std::unique_ptr<PartyWatch> party_watch_;
  std::unique_ptr<buzzers::CodePool> buzzer_codes_;
  std::unique_ptr<buzzers::PhoneDesk> phone_desk_;
  SessionExtras extras_;
  std::shared_ptr<buzzers::PhoneBuzzers> phones_;
  std::vector<std::function<void(int, int)>> mode_observers_;
  std::vector<std::function<void(int, int)>> race_listeners_;
  std::unique_ptr<AudioCapture> capture_;
  int clock_listener_ = -1;
  bool screenshot_saved_ = true;  // the last attempt
  bool audio_saved_ = true;
  bool sitting_saved_ = true;
  struct Recorder;
  std::unique_ptr<Recorder> recorder_;
  std::unique_ptr<RaceReports> reports_;  // listens to the machine's keyboard: goes first
  std::function<void(const std::string&)> lobby_shown_;
  std::unique_ptr<party::Roster> party_roster_;  // --party's players, for the session's life
  std::unique_ptr<PartyNight> night_;
  std::optional<party::RaceRecord> last_race_;  // the race the results are of
};

}  // namespace frontend
