#include "frontend/headless/headless.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

#include "frontend/headless/key_script.h"
#include "frontend/keys/stdin_keys.h"
#include "frontend/keys/terminal_mode.h"
#include "frontend/session/party_lobby.h"
#include "frontend/session/session.h"
#include "pc/exit_status.h"
#include "pc/halt.h"

namespace frontend {

namespace {

// The key script's keys, or nothing when it cannot be used (said on
// standard error).
std::optional<std::vector<ScriptKey>> load_script(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "martelo: cannot read the key script %s\n", file.c_str());
    return std::nullopt;
  }
  KeyScript script = parse_key_script(in);
  if (!script.error.empty()) {
    std::fprintf(stderr, "martelo: key script %s, %s\n", file.c_str(), script.error.c_str());
    return std::nullopt;
  }
  return std::move(script.keys);
}

// A --party's lobby in lines on standard output, then the game's setup
// typed for the host. False when the host left the lobby; throws
// pc::MachineHalt when the keys ran out.
bool gather_party(Session& session, party::Roster& roster) {
  preset_names(roster, session.options());
  session.set_party(&roster);
  party::Lobby lobby(roster);
  std::fputs(lobby_greeting().c_str(), stdout);
  const bool start = run_lobby(session.machine().keyboard, lobby, [&](const party::Lobby& l, party::Lobby::Outcome o) {
    std::fputs(lobby_line(l, roster, o).c_str(), stdout);
  });
  std::fflush(stdout);
  if (start) answer_setup(session.machine().keyboard, roster);
  return start;
}

// With --party, the lobby first: the status the run ends with when it ends
// there (the host left, the keys ran out), else nothing.
std::optional<int> lobby_ending(Session& session, party::Roster& roster) {
  if (!session.options().party) return std::nullopt;
  try {
    if (gather_party(session, roster)) return std::nullopt;
    return pc::exit_status::kOk;
  } catch (const pc::MachineHalt& halt) {
    if (!halt.reason.empty()) std::fprintf(stderr, "martelo: %s\n", halt.reason.c_str());
    return halt.status;
  }
}

// The keys of a key script, on the virtual clock.
int play_script(Session& session, party::Roster& roster, std::vector<ScriptKey> keys) {
  pc::Machine& machine = session.machine();
  ScriptFeed feed(std::move(keys), static_cast<pc::VirtualClock&>(session.clock()), machine.keyboard);
  machine.keyboard.set_feed(&feed);
  if (const auto ended = lobby_ending(session, roster)) {
    machine.keyboard.set_feed(nullptr);
    return *ended;
  }
  const int status = session.play();
  machine.keyboard.set_feed(nullptr);
  return status;
}

// The keys typed on standard input, in real time; typed at a terminal, race
// after race until the host leaves.
int play_typed(Session& session, party::Roster& roster) {
  RawTerminal raw_terminal;
  StdinKeys stdin_keys(session.machine().keyboard);
  if (const auto ended = lobby_ending(session, roster)) return *ended;
  return raw_terminal.active() ? session.play_sitting() : session.play();
}

}  // namespace

int run_headless(const Options& options, const SessionExtras& extras) {
  std::optional<std::vector<ScriptKey>> script;
  std::unique_ptr<pc::Clock> clock;
  if (options.keys_file) {
    script = load_script(*options.keys_file);
    if (!script) return pc::exit_status::kUsage;
    clock = std::make_unique<pc::VirtualClock>();
  } else {
    clock = std::make_unique<pc::RealClock>();
  }
  party::Roster roster;  // a --party's players: the session names runners by them
  Session session(options, *clock, stdout, extras);
  if (std::string error; !session.record_audio(error)) {
    std::fprintf(stderr, "martelo: %s\n", error.c_str());
    return pc::exit_status::kUsage;
  }
  const int status = script ? play_script(session, roster, std::move(*script)) : play_typed(session, roster);
  return session.finish(status);
}

}  // namespace frontend
