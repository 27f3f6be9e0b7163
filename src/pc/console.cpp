/*
 * Puts the game's code page 437 text on the text screen through teletype output and copies it to a
 * host stream, and builds typed lines from keyboard codes. A write to a pipe whose reader has left
 * powers the machine off with the output-closed status. read_int is read_line followed by
 * parse_decimal_line.
 */
#include "pc/console.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <vector>

#include "pc/cp437.h"
#include "pc/exit_status.h"
#include "pc/keyboard.h"
#include "pc/text_screen.h"

namespace pc {

namespace {
// DOS's buffered line input holds at most this many characters.
constexpr std::size_t kMaxLine = 127;
}  // namespace

Console::Console(TextScreen& screen, Keyboard& keyboard) : screen_(screen), keyboard_(keyboard) {}

void Console::write(std::string_view text) {
  for (char c : text) {
    // A line feed gets a carriage return before it, so the cursor goes back to column 0 as well as
    // down.
    if (c == '\n') screen_.teletype('\r');
    screen_.teletype(static_cast<uint8_t>(c));
  }
  // The mirror gets each write converted whole, not character by character.
  if (mirror_ != nullptr) to_mirror(mirror_raw_ ? std::string(text) : cp437_text_to_utf8(text));
}

void Console::mirror_only(std::string_view utf8_text) {
  if (mirror_ != nullptr) to_mirror(mirror_raw_ ? utf8_text_to_cp437(utf8_text) : std::string(utf8_text));
}

void Console::to_mirror(std::string_view bytes) {
  // Cleared so that an EPIPE left over from an earlier call is not taken for this one's.
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), mirror_) == bytes.size();
  // A pipe whose reader has left: nobody sees the game any more, whoever
  // types its keys (a key script gives no other sign of it).
  if ((std::fflush(mirror_) != 0 || !written) && errno == EPIPE) {
    keyboard_.power_off(exit_status::kOutputClosed, "the output was closed: nobody sees the game any more");
  }
}

void Console::vprintf(const char* format, std::va_list args) {
  std::va_list copy;
  va_copy(copy, args);
  // The first pass only measures, on a copy, because a va_list consumed by one vsnprintf cannot be
  // used again.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Empty output or a format error writes nothing.
  if (n <= 0) return;
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, args);
  write(std::string_view(buf.data(), static_cast<std::size_t>(n)));
}

void Console::clear() { screen_.clear(); }

std::string Console::read_line() {
  std::string line;
  for (;;) {
    const uint8_t code = keyboard_.read_key();
    if (code == 0) {  // extended key: its scan code follows and is not text
      // The scan code is read and discarded.
      keyboard_.read_key();
      continue;
    }
    if (code == '\r') {
      write("\n");
      return line;
    }
    if (code == '\b') {
      if (!line.empty()) {
        line.pop_back();
        // Back, blank, back erases the echoed character on the screen.
        write("\b \b");
      }
      continue;
    }
    // Control codes and DEL are dropped, as is any character past the 127th.
    if (code < 0x20 || code == 0x7F || line.size() >= kMaxLine) continue;
    line += static_cast<char>(code);
    write(std::string_view(&line.back(), 1));
  }
}

std::optional<long> Console::read_int() { return parse_decimal_line(read_line()); }

std::optional<long> parse_decimal_line(std::string_view line) {
  const std::string text(line);
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(begin, &end, 10);
  // No digits at all, or a value out of range, fails; "  -42 " gives -42 and "12a" fails on its
  // trailing letter.
  if (end == begin || errno == ERANGE) return std::nullopt;
  for (const char* p = end; *p != '\0'; ++p) {
    if (*p != ' ' && *p != '\t') return std::nullopt;
  }
  return value;
}

}  // namespace pc
