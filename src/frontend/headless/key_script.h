// Key scripts: the key presses of a headless run, against a virtual clock.
//
// One key a line, "T KEY": T the virtual time in milliseconds at which the
// key is pressed (never decreasing, at most 999999999999), KEY one printable character (UTF-8 for
// characters beyond ASCII that code page 437 has) or a name in angle
// brackets: <Esc> <Enter> <Space> <Backspace> <Tab> <Up> <Down> <Left>
// <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del> <F1> ... <F12>, and the
// buzzers' presses <Buzzer1> ... <Buzzer48>.
// "#" starts a comment; blank lines are skipped.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "pc/key_code.h"
#include "pc/keyboard.h"

namespace pc {
class VirtualClock;
}

namespace frontend {

struct ScriptKey {
  int64_t time_ms = 0;
  pc::KeyCode key;
  friend bool operator==(const ScriptKey&, const ScriptKey&) = default;
};

struct KeyScript {
  std::vector<ScriptKey> keys;
  std::string error;  // set when the script cannot be used: "line N: ..."
};

KeyScript parse_key_script(std::istream& in);

// `text` as it may stand in a message on a terminal: control codes and bytes
// that are not UTF-8 written as \xNN, and cut after `most` characters
// ("..." then marks the cut).
std::string shown_in_message(const std::string& text, std::size_t most = 40);

// The key of a name between angle brackets ("Esc", "F11" ...), names taken
// case-insensitively.
std::optional<pc::KeyCode> key_by_name(const std::string& name);

// Feeds a script's keys into the keyboard as the virtual clock reaches their
// times. When the game finds the queue empty it moves the clock on to the
// next key; when no key is left, the keyboard is told that the input has
// ended (see pc::Keyboard::close_input).
class ScriptFeed final : public pc::KeyFeed {
 public:
  ScriptFeed(std::vector<ScriptKey> keys, pc::VirtualClock& clock, pc::Keyboard& keyboard);
  ~ScriptFeed() override;
  ScriptFeed(const ScriptFeed&) = delete;
  ScriptFeed& operator=(const ScriptFeed&) = delete;
  void on_empty(pc::Keyboard& keyboard, bool waiting) override;

 private:
  void deliver_due(int64_t now_us);

  std::vector<ScriptKey> keys_;
  std::size_t next_ = 0;
  pc::VirtualClock& clock_;
  pc::Keyboard& keyboard_;
  int listener_id_;
};

}  // namespace frontend
