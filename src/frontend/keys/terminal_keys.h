// Key presses typed at a terminal, as BIOS keys.
//
// A terminal sends printable keys as their characters (UTF-8), Enter as CR
// or LF, Backspace as DEL (7Fh), and the cursor and function keys as escape
// sequences (ESC [ A for Up, ESC O P for F1, ESC [ 15 ~ for F5 ...). A lone
// ESC is the Esc key; the reader tells it from the start of a sequence by
// the pause after it. An ESC followed in the same read by another byte is
// not the Esc key: the terminal sent both at once, as it sends Alt+a ("ESC
// a", a key with Alt) or a reply of its own ("ESC ] 11;rgb:... ESC \",
// "ESC P ... ESC \": strings, no keys). An Esc typed and then a key are two
// reads.
//
// A terminal that speaks the kitty keyboard protocol, once asked to (see
// terminal_mode.h), sends every key as "ESC [ key ; modifiers : event ;
// text u" (and the cursor and function keys as above, with the event added):
// presses come as the same BIOS keys as from the window, their characters
// by the text the layout gave; repeats and releases are dropped, so a held
// key is one press. Modifiers count there (Ctrl+Up, Alt+A, Shift+F1 ...).
// Replies of the terminal ("ESC [ ? ... u", "ESC [ ? ... c") are no keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/key_code.h"

namespace frontend {

struct KeyPress;

struct TerminalKey {
  pc::KeyCode key;
  bool released = false;  // the key came up (only when releases are asked for)
  friend bool operator==(const TerminalKey&, const TerminalKey&) = default;
};

class TerminalKeyDecoder {
 public:
  // Takes the bytes of one read; whole keys are appended to `out`.
  void feed_read(const uint8_t* bytes, std::size_t size, std::vector<TerminalKey>& out);
  // Takes one byte of the current read; whole keys are appended to `out`.
  void feed(uint8_t byte, std::vector<TerminalKey>& out);
  // The current read's bytes have all been fed: an ESC that ends it was
  // sent alone.
  void end_read();
  // True while an escape sequence or a UTF-8 character is incomplete.
  bool pending() const { return !held_.empty(); }
  // No more bytes came in time: what is held is taken as typed (a lone ESC
  // is Esc; an incomplete sequence is dropped after its Esc).
  void flush(std::vector<TerminalKey>& out);
  // Releases too, for a terminal with key events (the keyboard check): each
  // as the codes of its press without the layout's text, so with the
  // modifiers held at the release.
  void report_releases(bool on) { report_releases_ = on; }

 private:
  void finish_sequence(std::vector<TerminalKey>& out);
  void finish_csi(std::vector<TerminalKey>& out);
  void finish_utf8(std::vector<TerminalKey>& out);
  void feed_string(uint8_t byte);
  void alt_key(uint8_t byte, std::vector<TerminalKey>& out);
  void deliver(const KeyPress& press, std::string text, bool released, std::vector<TerminalKey>& out);

  std::string held_;
  bool held_esc_alone_ = false;  // the held ESC ended its read
  bool in_string_ = false;       // held_ is a terminal's string (OSC, DCS ...)
  bool last_was_cr_ = false;
  bool report_releases_ = false;
};

}  // namespace frontend
