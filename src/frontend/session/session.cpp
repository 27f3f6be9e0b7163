/*
 * Builds the virtual PC for a frontend and drives its races. The constructor wires the machine,
 * the card, both watches, the reports and the phone desk, and hooks every VGA mode set to the race
 * watch, the winner banner and the screenshot. play runs the game once through run_game, clearing
 * the party view before and filling in the results after. play_sitting loops race_of_sitting,
 * which plays a race and then reads the host's key in host_wants_another_race; play_party_sitting
 * wraps that loop in the lobby. finish stops the recording, takes the last screenshot and folds
 * every saved flag into the exit status.
 */
#include "frontend/session/session.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <thread>

#include "frontend/buzzers/code_pool.h"
#include "frontend/buzzers/phone_desk.h"
#include "frontend/keys/buzzer_codes.h"
#include "frontend/party/roster.h"
#include "frontend/session/audio_capture.h"
#include "frontend/session/party_countdown.h"
#include "frontend/session/party_lobby.h"
#include "frontend/session/party_moments.h"
#include "frontend/session/party_night.h"
#include "frontend/session/party_players.h"
#include "frontend/session/race_reports.h"
#include "frontend/session/replay_playback.h"
#include "frontend/session/sample_report.h"
#include "game/game.h"
#include "game/race/race.h"
#include "pc/exit_status.h"
#include "pc/halt.h"

namespace frontend {

namespace {
// How often a recording on the real clock catches up with it.
constexpr auto kRecordInterval = std::chrono::milliseconds(10);
// Under the results: shown by the frontends, and on the console's copy.
constexpr char kAnotherRacePrompt[] = "Enter: race again    Esc: quit";
constexpr char kAnotherPartyRacePrompt[] = "Enter: race again    R: replay    L: lobby    Esc: quit";
constexpr char kEndNightPrompt[] = "Esc again to end the night, any other key to stay";
constexpr char kPodiumPrompt[] = "Any key: good night";
// The codes read_key returns for Enter (carriage return) and Esc.
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;
}  // namespace

// Relies on Linux's /proc/self/exe. If the link cannot be read the relative "data" is used;
// otherwise, for example, /usr/bin/martelo without /usr/bin/data gives /usr/share/martelo.
std::filesystem::path default_data_dir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "data";
  const std::filesystem::path dir = exe.parent_path();
  if (std::filesystem::is_directory(dir / "data", ec)) return dir / "data";
  return dir.parent_path() / "share" / "martelo";
}

int run_game(pc::Machine& machine, const std::vector<std::string>& game_args) {
  // The binding lasts for this call; the globals are reset before main, so a second run does not
  // start from the last one's values.
  pc::MachineBinding binding(machine);
  game::reset_globals();

  std::vector<std::string> args = game_args;
  if (args.empty()) args.emplace_back("martelo");
  std::vector<char*> argv;
  // argv points into the strings of args, which outlives race::main; it ends with a null, as C's
  // argv does.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int status = 0;
  try {
    status = race::main(static_cast<int>(args.size()), argv.data());
  } catch (const pc::MachineHalt& halt) {
    if (!halt.reason.empty()) std::fprintf(stderr, "martelo: %s\n", halt.reason.c_str());
    status = halt.status;
  }
  // Told once the game is over, so that nothing is written over its screens.
  for (const std::string& line : sample_bank_report(race::liste_sample)) machine.host_report.say(line);
  return status;
}

bool Session::save_screenshot(const std::filesystem::path& file) {
  // Stays the message when the build has no save_png; save_png may overwrite it with its own
  // reason.
  std::string error = "this build writes no PNG pictures";
  if (extras_.save_png && extras_.save_png(machine_.vga, file, error)) return true;
  std::fprintf(stderr, "martelo: screenshot not saved: %s\n", error.c_str());
  return false;
}

// Catches the recording up with the real clock from a thread of its own.
struct Session::Recorder {
  // Read by the recorder's loop; cleared before the thread is joined, in finish or the destructor.
  std::atomic<bool> running{true};
  std::thread thread;
};

Session::Session(const Options& options, pc::Clock& clock, std::FILE* out, SessionExtras extras)
    : options_(options),
      clock_(clock),
      machine_(clock),
      extras_(std::move(extras)),
      night_(std::make_unique<PartyNight>()) {
  machine_.files.set_data_dir(options.data_dir.value_or(default_data_dir()));
  machine_.console.set_mirror_raw(options.cp437_output);
  // In real time nothing in the race changes without a key: its polls wait.
  if (dynamic_cast<pc::VirtualClock*>(&clock) == nullptr) machine_.keyboard.set_poll_waits_for_key(true);
  if (options.gus) {
    // Only with a card option; card_ stays null otherwise, which record_audio refuses.
    card_ = std::make_unique<pc::Gf1>(machine_.bus, pc::Gf1Config{options.gus->base_port, options.gus->memory_kb});
  }
  race_watch_ = std::make_unique<RaceWatch>(machine_);
  party_watch_ = std::make_unique<PartyWatch>();
  party_watch_->update([&options](PartyView& view) {
    view.party = options.party;
    view.tags = options.tags;
  });
  // In a party the session counts the race in on the title, and the race
  // starts at its GO.
  race_watch_->on_title([this] {
    // Outside a party the title is left to the game and the host's keys.
    if (options_.party) run_countdown(machine_, *party_watch_);
  });
  // Takes race_watch_, so it has to be built after it.
  reports_ = std::make_unique<RaceReports>(options, machine_, *race_watch_, extras_.draw_chart);
  buzzer_codes_ = std::make_unique<buzzers::CodePool>(buzzers::kBuzzerCodes);
  // A phone's wish wakes the lobby with the phone's own key.
  phone_desk_ = std::make_unique<buzzers::PhoneDesk>(
      [&keyboard = machine_.keyboard](uint8_t code) { keyboard.push(pc::KeyCode::extended(code)); });
  if (options.buzzers) {
    // Thrown before any phone server is started.
    if (!extras_.start_phones)
      throw std::runtime_error("phones as buzzers need the native program (this build has no server)");
    phones_ = extras_.start_phones(*this, out);
  }
  machine_.vga.on_mode_set([this](int old_mode, int new_mode) {
    // The race watch is told first; show_winner below then reads its view.
    race_watch_->mode_set(new_mode);
    if (options_.party && old_mode == pc::Vga::kGraphicsMode && new_mode != pc::Vga::kGraphicsMode) show_winner();
    if (options_.screenshot_file && old_mode == pc::Vga::kGraphicsMode && new_mode != pc::Vga::kGraphicsMode) {
      // Taken when leaving graphics mode; the flag keeps the result of the last attempt only.
      screenshot_saved_ = save_screenshot(*options_.screenshot_file);
    }
    for (const auto& observer : mode_observers_) observer(old_mode, new_mode);
  });
}

Session::~Session() {
  // The thread uses recorder_ and clock_, so it is joined before any member goes away; the mode
  // handler is cleared because it captures this.
  if (recorder_) {
    recorder_->running = false;
    recorder_->thread.join();
  }
  if (clock_listener_ >= 0) static_cast<pc::VirtualClock&>(clock_).remove_listener(clock_listener_);
  machine_.vga.on_mode_set(nullptr);
}

void Session::tell_host(std::FILE* err, std::function<void(const std::string&)> shown) {
  // err and shown are kept by value in the sink, so they outlive this call.
  machine_.host_report.set_sink([err, shown = std::move(shown)](const std::string& text) {
    std::fprintf(err, "martelo: %s\n", text.c_str());
    if (shown) shown(text);
  });
}

void Session::on_mode_set(std::function<void(int, int)> observer) { mode_observers_.push_back(std::move(observer)); }

bool Session::record_audio(std::string& error) {
  // No --audio-out, or already recording: nothing to start, so repeated calls never start a second
  // capture.
  if (!options_.audio_out_file || capture_) return true;
  if (!card_) {
    error = "--audio-out needs a sound card (it was switched off with --no-gus)";
    return false;
  }
  capture_ = std::make_unique<AudioCapture>(*card_, *options_.audio_out_file);
  keep_recording();
  return true;
}

// On a virtual clock the recording follows each of its moves; on the real
// clock a thread catches it up.
void Session::keep_recording() {
  AudioCapture* capture = capture_.get();
  if (auto* virtual_clock = dynamic_cast<pc::VirtualClock*>(&clock_)) {
    // The listener's id is kept so finish or the destructor can remove it.
    clock_listener_ = virtual_clock->on_advance([capture](int64_t now_us) { capture->catch_up(now_us); });
    return;
  }
  recorder_ = std::make_unique<Recorder>();
  // The thread holds a raw pointer to the capture; finish joins the thread before resetting
  // capture_.
  recorder_->thread = std::thread([this, capture] {
    while (recorder_->running.load()) {
      capture->catch_up(clock_.now_us());
      std::this_thread::sleep_for(kRecordInterval);
    }
  });
}

int Session::play() {
  // Both watchers hear of the run before the game starts, and the party view is cleared of the
  // last race.
  race_watch_->run_starting();
  reports_->race_starting();
  party_watch_->update([this](PartyView& view) {
    // Counted on every play; only a party's view moves to the setup stage.
    ++view.race_number;
    if (view.party) view.stage = PartyStage::Setup;
    view.countdown = 0;
    view.winner.reset();
    view.picture.reset();
    if (party_roster_) mark_phone_links(view.players, *party_roster_, phone_links());
    view.photo_finish.clear();
    view.standings.clear();
    view.prompt.clear();
  });
  // Cleared so a race that does not end leaves nothing for R to replay.
  last_race_.reset();
  const int status = run_game(machine_, options_.game_args);
  race_watch_->run_ended();
  if (const auto ended = reports_->race_ended()) {
    night_->race_ended(ended->race, reports_->sitting().races(), ended->report.chart);
    last_race_ = ended->race;
    party_watch_->update([&](PartyView& view) {
      // Without a roster the players come from the race itself; with one they were already on the
      // view.
      if (!party_roster_) view.players = race_players(ended->race);
      if (party_roster_) mark_phone_links(view.players, *party_roster_, phone_links());
      add_results(view.players, ended->race, reports_->sitting().standings());
      view.photo_finish = text_lines(ended->report.photo_finish);
      view.standings = text_lines(ended->report.standings);
      if (!view.party) return;
      view.stage = PartyStage::Results;
      // The winner by the photo finish, with the picture kept for the banner.
      view.winner.reset();
      // The last player with place 1 wins; with no place 1 the winner stays reset.
      for (std::size_t i = 0; i < view.players.size(); ++i) {
        if (view.players[i].place == 1) view.winner = static_cast<int>(i);
      }
    });
  }
  return status;
}

void Session::set_party(const party::Roster* roster) { reports_->set_party(roster); }

void Session::after_race(std::function<void(int, int)> listener) { race_listeners_.push_back(std::move(listener)); }

Session::Next Session::host_wants_another_race() {
  pc::Keyboard& keyboard = machine_.keyboard;
  // Keys typed before the prompt appears are dropped.
  keyboard.discard_pending();
  const std::string prompt = options_.party ? kAnotherPartyRacePrompt : kAnotherRacePrompt;
  show_prompt(prompt);
  try {
    for (;;) {
      // Only Enter, Esc and, in a party, L return; every other key falls back to reading.
      switch (keyboard.read_key()) {
        case kEnter:
          machine_.console.mirror_only("\n");
          return Next::Race;
        case kEsc:
          // A party's night ends only when the host says so twice.
          if (options_.party && !host_ends_night()) {
            show_prompt(prompt);
            break;
          }
          machine_.console.mirror_only("\n");
          return Next::Quit;
        case 'r':
        case 'R':
          if (!options_.party) break;
          replay_last_race();
          // The key that ended the replay was taken; any typed during it are dropped too.
          keyboard.discard_pending();
          break;
        case 'l':
        case 'L':
          if (!options_.party) break;
          machine_.console.mirror_only("\n");
          return Next::Lobby;
        // A 0 begins an extended key: its scan code is read and dropped.
        case 0:
          keyboard.read_key();  // an extended key's scan code: ignored like the rest
          break;
        default:
          break;
      }
    }
  } catch (const pc::MachineHalt&) {
    return Next::Gone;  // the window was closed, or the input ended
  }
}

void Session::show_prompt(const std::string& prompt) {
  machine_.console.mirror_only("\n" + prompt + "\n");
  party_watch_->update([&prompt](PartyView& view) { view.prompt = prompt; });
}

bool Session::host_ends_night() {
  show_prompt(kEndNightPrompt);
  // An extended key is read whole and counts as staying, like any key but Esc.
  const uint8_t key = machine_.keyboard.read_key();
  if (key == 0) machine_.keyboard.read_key();  // an extended key: stays
  return key == kEsc;
}

// Run again at each R rather than kept: its pictures are megabytes, its run
// a fraction of a second.
void Session::replay_last_race() {
  // No finished race since the last play: R does nothing.
  if (!last_race_) return;
  const std::vector<ReplayFrame> frames = run_instant_replay(
      {options_.game_args, machine_.files.data_dir(), replay_setup(*last_race_), *last_race_});
  play_replay(frames, clock_, machine_.keyboard, *party_watch_);
}

Session::Next Session::race_of_sitting(int race_number, int& status) {
  // Listeners hear of each race before the host is asked; a status other than kOk ends the sitting
  // unasked.
  status = play();
  for (const auto& listener : race_listeners_) listener(race_number, status);
  if (status != pc::exit_status::kOk) return Next::Gone;
  return host_wants_another_race();
}

int Session::play_sitting() {
  if (options_.party) return play_party_sitting();
  int status = pc::exit_status::kOk;
  int race_number = 1;
  while (race_of_sitting(race_number, status) == Next::Race) ++race_number;
  return status;
}

int Session::play_party_sitting() {
  // The roster lives as long as the session, since the reports are set to it.
  party_roster_ = std::make_unique<party::Roster>();
  party::Roster& roster = *party_roster_;
  preset_names(roster, options_);
  set_party(&roster);
  party::Lobby lobby(roster);
  // Empty lines are skipped; without a lobby listener one trailing newline is cut: "Alice
  // joined\n" is said as "Alice joined".
  const auto show = [this](const std::string& line) {
    if (line.empty()) return;
    if (lobby_shown_) {
      lobby_shown_(line);
    } else {
      machine_.host_report.say(line.substr(0, line.size() - (line.back() == '\n')));
    }
  };
  // Counted across the whole night, so races after a return to the lobby keep counting on.
  int race_number = 0;
  int status = pc::exit_status::kOk;
  Next next = Next::Lobby;
  // Each time round: the lobby, then races until the host asks for something other than another
  // race; L brings it round again.
  while (next == Next::Lobby) {
    show(lobby_greeting());
    show_lobby(lobby);
    try {
      const bool start = run_lobby(
          machine_.keyboard, lobby,
          [&](const party::Lobby& l, party::Lobby::Outcome o) {
            show(lobby_line(l, roster, o));
            show_lobby(l);
          },
          phone_desk_.get());
      // The lobby's true starts the races, false ends the night as the host's own quit.
      next = start ? Next::Race : Next::Quit;
    } catch (const pc::MachineHalt& halt) {
      if (!halt.reason.empty()) std::fprintf(stderr, "martelo: %s\n", halt.reason.c_str());
      status = halt.status;
      next = Next::Gone;
    }
    while (next == Next::Race) {
      // The game's setup is typed for the host before every race, with the roster as it stands.
      answer_setup(machine_.keyboard, roster);
      next = race_of_sitting(++race_number, status);
    }
  }
  // The host's own ending after a race shows the night's podium; any other
  // ending (the window closed, the input ended, a race that went wrong)
  // still keeps the sitting's standings.
  save_sitting();
  if (next == Next::Quit && reports_->sitting().races() > 0) show_podium();
  return status;
}

void Session::save_sitting() {
  // An empty string means saved; a failure is told to the host and turns a good finish into
  // kOutputNotSaved.
  const std::string error = night_->save(reports_->history(), reports_->sitting().standings(), std::time(nullptr));
  if (error.empty()) return;
  machine_.host_report.say(error);
  sitting_saved_ = false;
}

void Session::show_podium() {
  party_watch_->update([this](PartyView& view) {
    view.stage = PartyStage::Podium;
    night_->fill(view, reports_->sitting().standings(), reports_->history());
    view.prompt = kPodiumPrompt;
  });
  // Read back after the update so the console's copy shows the filled-in podium.
  const auto view = party_watch_->view();
  machine_.console.mirror_only(podium_text(*view) + "\n" + kPodiumPrompt + "\n");
  // Only a key pressed after the podium appears ends it.
  machine_.keyboard.discard_pending();
  try {
    machine_.keyboard.read_key();
  } catch (const pc::MachineHalt&) {
    // The window was closed, or the input ended: the night is over all the same.
  }
}

void Session::show_winner() {
  // The race's view as last taken, before the mode changes.
  const auto race = race_watch_->view();
  party_watch_->update([&](PartyView& view) {
    view.stage = PartyStage::Winner;
    view.picture = still_frame(machine_.vga);
    view.winner = winner_of(*race);
    // A winner index past the party's players is dropped rather than shown.
    if (view.winner && *view.winner >= static_cast<int>(view.players.size())) view.winner.reset();
  });
}

void Session::show_lobby(const party::Lobby& lobby) {
  party_watch_->update([&](PartyView& view) {
    view.stage = PartyStage::Lobby;
    // The standings carry over by player; the lobby shows them as they were.
    std::vector<PartyPlayer> players = roster_players(*party_roster_, phone_links());
    for (PartyPlayer& p : players) {
      // Matched by id: a player new to the roster keeps the defaults roster_players gave it.
      for (const PartyPlayer& before : view.players) {
        if (before.id != p.id) continue;
        p.points = before.points;
        p.standing = before.standing;
        p.place = before.place;
        p.finish_ms = before.finish_ms;
      }
    }
    view.players = std::move(players);
    view.selected.reset();
    if (const auto selected = lobby.selected()) view.selected = static_cast<int>(*selected);
    view.editing = lobby.editing();
    view.notice = lobby.refusal();
    view.winner.reset();
    view.picture.reset();
    view.photo_finish.clear();
    view.standings.clear();
    view.prompt.clear();
  });
}

std::function<bool(const std::string&)> Session::phone_links() const {
  // Without a phone server, an empty function; otherwise each call asks the desk, which lives as
  // long as the session.
  if (!phones_) return {};
  return [desk = phone_desk_.get()](const std::string& token) { return desk->connected(token); };
}

int Session::finish(int status) {
  // The thread stops before the last catch_up below, so the capture is never caught up from two
  // threads; the reset keeps the destructor from joining again.
  if (recorder_) {
    recorder_->running = false;
    recorder_->thread.join();
    recorder_.reset();
  }
  if (clock_listener_ >= 0) {
    static_cast<pc::VirtualClock&>(clock_).remove_listener(clock_listener_);
    // Set back to -1 so the destructor does not remove it a second time.
    clock_listener_ = -1;
  }
  if (capture_) {
    // Brings the recording up to the clock's present before it is closed.
    capture_->catch_up(clock_.now_us());
    std::string error;
    if (!capture_->finish(error)) {
      std::fprintf(stderr, "martelo: the sound was not recorded: %s\n", error.c_str());
      audio_saved_ = false;
    }
    capture_.reset();
  }
  // A run that stopped in graphics mode still leaves its picture.
  if (options_.screenshot_file && machine_.vga.mode() == pc::Vga::kGraphicsMode) {
    screenshot_saved_ = save_screenshot(*options_.screenshot_file);
  }
  // A run that went well but lost what it was to save says so; another
  // ending keeps its own status, the message said the rest.
  const bool saved = screenshot_saved_ && audio_saved_ && reports_->all_saved() && sitting_saved_;
  if (status == pc::exit_status::kOk && !saved) return pc::exit_status::kOutputNotSaved;
  return status;
}

}  // namespace frontend
