// The key codes of buzzers (phones and gamepads), as the BIOS delivers them.
//
// A buzzer press reads as an extended key: 0, then B0h + n for buzzer n. The
// game keeps one byte per player (the second byte of an extended read), so a
// buzzer's byte must differ from every byte a keyboard key can give:
//  - no BIOS extended scan code lies in B0h-DFh (the highest is 93h, Ctrl+Del);
//  - as characters, B0h-DFh are code page 437's shades and box-drawing
//    pieces, which no keyboard layout types; the key translation drops them,
//    should a host's text input ever carry one.
// docs/buzzers.md has the whole table.
#pragma once

#include <cstdint>
#include <optional>

namespace frontend::buzzers {

constexpr uint8_t kFirstBuzzerCode = 0xB0;
constexpr uint8_t kLastBuzzerCode = 0xDF;
constexpr int kBuzzerCodes = kLastBuzzerCode - kFirstBuzzerCode + 1;  // 48

// The byte of buzzer n (0-based, below kBuzzerCodes); read after a 0.
constexpr uint8_t buzzer_code(int n) { return static_cast<uint8_t>(kFirstBuzzerCode + n); }

// True for a byte that only a buzzer gives.
constexpr bool is_buzzer_code(uint8_t byte) { return byte >= kFirstBuzzerCode && byte <= kLastBuzzerCode; }

// The buzzer number (0-based) of a byte, if it is a buzzer's.
constexpr std::optional<int> buzzer_number(uint8_t byte) {
  if (!is_buzzer_code(byte)) return std::nullopt;
  return byte - kFirstBuzzerCode;
}

}  // namespace frontend::buzzers
