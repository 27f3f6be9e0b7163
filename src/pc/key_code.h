// One key press as the BIOS keyboard gives it to a program: a character (its
// code page 437 code), or an extended key (arrows, F-keys, Alt combinations,
// buzzers), which a program reads as the code 0 followed by its scan code.
// Every source of keys (window, page, terminal, key script, buzzers) hands
// the keyboard one of these; Keyboard::push turns it into the codes read.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace pc {

class KeyCode {
 public:
  static constexpr KeyCode character(uint8_t code) { return KeyCode(code, false); }
  static constexpr KeyCode extended(uint8_t scan_code) { return KeyCode(scan_code, true); }
  // A key kept as its code and whether it is extended (a race record's).
  static constexpr KeyCode of(uint8_t code, bool extended) { return KeyCode(code, extended); }

  constexpr bool is_extended() const { return extended_; }
  // The character, or the extended key's scan code.
  constexpr uint8_t code() const { return code_; }
  // How many codes the program reads for it: 1, or 2 (0 then the scan code).
  constexpr int length() const { return extended_ ? 2 : 1; }

  friend constexpr bool operator==(KeyCode, KeyCode) = default;

 private:
  constexpr KeyCode(uint8_t code, bool extended) : code_(code), extended_(extended) {}

  uint8_t code_;
  bool extended_;
};

// "char 61h" or "ext 48h", for messages and test failures.
std::ostream& operator<<(std::ostream& out, KeyCode key);

}  // namespace pc
