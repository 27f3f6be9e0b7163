// The kitty keyboard protocol's progressive enhancement: a terminal that has
// it reports each key as an event, press, repeat or release, so that a held
// key is one press (terminal_keys.h drops the rest). Other terminals send a
// held key's repeats as typed characters, which then count as hits.
//
// Asking: "ESC [ ? u" (the flags now), then "ESC [ c" (the device's
// attributes), which every terminal answers; a terminal with the protocol
// answers the first before the second. Turning it on pushes flags on the
// terminal's stack ("ESC [ > flags u"), turning it off pops them
// ("ESC [ < u"); the alternate screen keeps a stack of its own.
#pragma once

#include <cstdint>
#include <string>

namespace frontend {

constexpr char kKeyboardProtocolQuery[] = "\x1b[?u\x1b[c";
// Escape codes for every key (8) with their event types (2) and the
// layout's text (16), and Esc told apart from a sequence (1).
constexpr char kKeyboardProtocolPush[] = "\x1b[>27u";
constexpr char kKeyboardProtocolPop[] = "\x1b[<u";

// Reads the terminal's answers to kKeyboardProtocolQuery; bytes of anything
// else (keys typed meanwhile) are passed over.
class KeyboardProtocolProbe {
 public:
  enum class Answer { Waiting, Supported, Unsupported };
  Answer feed(uint8_t byte);
  Answer answer() const { return answer_; }

 private:
  std::string sequence_;
  bool flags_reported_ = false;
  Answer answer_ = Answer::Waiting;
};

}  // namespace frontend
