// Key presses typed at a terminal, as BIOS key codes.
//
// A terminal sends printable keys as their characters (UTF-8), Enter as CR
// or LF, Backspace as DEL (7Fh), and the cursor and function keys as escape
// sequences (ESC [ A for Up, ESC O P for F1, ESC [ 15 ~ for F5 ...). A lone
// ESC is the Esc key; the reader tells it from the start of a sequence by
// the pause after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

struct TerminalKey {
  bool extended = false;  // read as 0, then `code` (a scan code)
  uint8_t code = 0;
  friend bool operator==(const TerminalKey&, const TerminalKey&) = default;
};

class TerminalKeyDecoder {
 public:
  // Takes one byte; whole keys are appended to `out`.
  void feed(uint8_t byte, std::vector<TerminalKey>& out);
  // True while an escape sequence or a UTF-8 character is incomplete.
  bool pending() const { return !held_.empty(); }
  // No more bytes came in time: what is held is taken as typed (a lone ESC
  // is Esc; an incomplete sequence is dropped after its Esc).
  void flush(std::vector<TerminalKey>& out);

 private:
  void finish_sequence(std::vector<TerminalKey>& out);
  void finish_utf8(std::vector<TerminalKey>& out);

  std::string held_;
  bool last_was_cr_ = false;
};

}  // namespace frontend
