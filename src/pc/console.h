// DOS's console: formatted output to the text screen, and line input.
//
// Everything written is also mirrored, as UTF-8 (or as the game's own code
// page 437 bytes, when asked), to a host stream (standard output by default),
// so the results stay in the terminal after the run.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

class Keyboard;
class TextScreen;

class Console {
 public:
  Console(TextScreen& screen, Keyboard& keyboard);

  // Host stream for the UTF-8 mirror; null switches the mirror off.
  void set_mirror(std::FILE* stream) { mirror_ = stream; }
  // The mirror as the game's own bytes, code page 437, instead of UTF-8.
  void set_mirror_raw(bool raw) { mirror_raw_ = raw; }

  // Code page 437 bytes, as the game prints them.
  void write(std::string_view text);
  void vprintf(const char* format, std::va_list args);
  // The host's words beside the game's (UTF-8): to the mirror alone, never
  // onto the game's screen; in code page 437 when the mirror is raw.
  void mirror_only(std::string_view utf8_text);
  void clear();

  // One typed line, echoed: printable keys are appended, Backspace removes
  // the last one, Enter ends the line; other keys are ignored. Returns the
  // line without its end.
  std::string read_line();

  // A decimal integer typed on one line (spaces around it allowed, optional
  // sign). Empty when the line is not such a number or it does not fit a long.
  std::optional<long> read_int();

 private:
  TextScreen& screen_;
  Keyboard& keyboard_;
  void to_mirror(std::string_view bytes);

  std::FILE* mirror_ = stdout;
  bool mirror_raw_ = false;
};

// The integer a line holds, under read_int's rules.
std::optional<long> parse_decimal_line(std::string_view line);

}  // namespace pc
