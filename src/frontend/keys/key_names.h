// The name printed on the key that gave a BIOS key code, for people reading
// who is who and for race records: "a", "Space", "F11", "é", "Up", "Alt+Q".
#pragma once

#include <cstdint>
#include <string>

namespace party {

// `code` is an ASCII (code page 437) code, or the scan code of an extended
// key (one that reads as 0 then its scan code) when `extended` is set.
// A buzzer's code (B0h-DFh) is named as key scripts name it ("Buzzer1"),
// extended or not (a setup file keeps the byte alone); codes with
// no key of their own are named by their number ("Code 07h", "Ext 9Fh").
// The name is UTF-8.
std::string key_name(uint8_t code, bool extended);

}  // namespace party
