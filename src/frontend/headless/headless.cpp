#include "frontend/headless/headless.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

#include "frontend/headless/key_script.h"
#include "frontend/keys/stdin_keys.h"
#include "frontend/keys/terminal_mode.h"
#include "frontend/session/party_moments.h"
#include "frontend/session/session.h"
#include "pc/exit_status.h"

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

// The keys of a key script, on the virtual clock.
// A --party plays its sitting (the lobby, race after race) until the host
// leaves or the keys run out.
int play_script(Session& session, std::vector<ScriptKey> keys) {
  pc::Machine& machine = session.machine();
  ScriptFeed feed(std::move(keys), static_cast<pc::VirtualClock&>(session.clock()), machine.keyboard);
  machine.keyboard.set_feed(&feed);
  const int status = session.options().party ? session.play_sitting() : session.play();
  machine.keyboard.set_feed(nullptr);
  return status;
}

// The keys typed on standard input, in real time; typed at a terminal, race
// after race until the host leaves.
int play_typed(Session& session) {
  RawTerminal raw_terminal;
  StdinKeys stdin_keys(session.machine().keyboard);
  return raw_terminal.active() || session.options().party ? session.play_sitting() : session.play();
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
  Session session(options, *clock, stdout, extras);
  // Headless, the lobby is told on standard output, where the console goes.
  session.on_lobby([](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
  });
  // And so are the party's moments: the countdown, the winner. The podium
  // is on the console's copy in every frontend.
  session.on_party_view([last = PartyView{}](const PartyView& view) mutable {
    const std::string line = moment_line(last, view);
    last = view;
    if (line.empty()) return;
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
  });
  if (std::string error; !session.record_audio(error)) {
    std::fprintf(stderr, "martelo: %s\n", error.c_str());
    return pc::exit_status::kUsage;
  }
  const int status = script ? play_script(session, std::move(*script)) : play_typed(session);
  return session.finish(status);
}

}  // namespace frontend
