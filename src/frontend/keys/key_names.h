// The name printed on the key that gave a BIOS key, for people reading
// who is who and for race records: "a", "Space", "F11", "é", "Up", "Alt+Q".
#pragma once

#include <string>

#include "pc/key_code.h"

namespace frontend {

// A buzzer's code (B0h-DFh) is named as key scripts name it ("Buzzer1"),
// extended or not (a setup file keeps the byte alone); codes with
// no key of their own are named by their number ("Code 07h", "Ext 9Fh").
// The name is UTF-8.
std::string key_name(pc::KeyCode key);

}  // namespace frontend
