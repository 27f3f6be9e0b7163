// Code page 437, the PC's character set, and its mapping to Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The character that the glyph of a code page 437 byte shows (the control
// bytes 01h-1Fh show their graphic glyphs: 01h is a smiling face).
char32_t cp437_to_unicode(uint8_t byte);

// The code page 437 byte that shows `ch`, if the code page has it.
std::optional<uint8_t> unicode_to_cp437(char32_t ch);

// Appends `ch` to `out` as UTF-8.
void append_utf8(std::string& out, char32_t ch);

// Code page 437 text to UTF-8, glyph for glyph; bytes that the console takes
// as controls (bell, backspace, tab, line feed, carriage return) pass as they are.
std::string cp437_text_to_utf8(std::string_view text);

// UTF-8 text to code page 437, for writing the host's text on the PC's
// console: line feeds pass, a character the code page lacks (or a broken
// sequence) becomes '?'.
std::string utf8_text_to_cp437(std::string_view text);

}  // namespace pc
