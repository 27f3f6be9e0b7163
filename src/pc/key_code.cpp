/*
 * Prints a key as "char" or "ext" and its code in two uppercase hex digits, through a small stack
 * buffer.
 */
#include "pc/key_code.h"

#include <cstdio>
#include <ostream>

namespace pc {

std::ostream& operator<<(std::ostream& out, KeyCode key) {
  char text[16];
  std::snprintf(text, sizeof text, "%s %02Xh", key.is_extended() ? "ext" : "char", key.code());
  return out << text;
}

}  // namespace pc
