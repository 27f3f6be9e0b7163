#include "frontend/keys/key_names.h"

#include <cstdio>
#include <string_view>

#include "frontend/keys/buzzer_codes.h"
#include "pc/cp437.h"

namespace frontend {

namespace {

struct Named {
  uint8_t code;
  const char* name;
};

// The ASCII codes below 20h, Space and 7Fh that the keyboard gives: the few
// keys whose code is a control character, and Ctrl with a key.
constexpr Named kControlKeys[] = {
    {8, "Backspace"}, {9, "Tab"},      {10, "Ctrl+Enter"},      {13, "Enter"},
    {27, "Esc"},      {28, "Ctrl+\\"}, {29, "Ctrl+]"},          {30, "Ctrl+6"},
    {31, "Ctrl+-"},   {32, "Space"},   {127, "Ctrl+Backspace"},
};

// The extended keys of a PC keyboard's BIOS, by scan code, beyond the
// function keys and Alt combinations worked out below.
constexpr Named kExtendedKeys[] = {
    {0x03, "Ctrl+2"},    {0x0F, "Shift+Tab"}, {0x47, "Home"},      {0x48, "Up"},         {0x49, "PgUp"},
    {0x4B, "Left"},      {0x4D, "Right"},     {0x4F, "End"},       {0x50, "Down"},       {0x51, "PgDn"},
    {0x52, "Ins"},       {0x53, "Del"},       {0x73, "Ctrl+Left"}, {0x74, "Ctrl+Right"}, {0x75, "Ctrl+End"},
    {0x76, "Ctrl+PgDn"}, {0x77, "Ctrl+Home"}, {0x82, "Alt+-"},     {0x83, "Alt+="},      {0x84, "Ctrl+PgUp"},
    {0x8D, "Ctrl+Up"},   {0x91, "Ctrl+Down"}, {0x92, "Ctrl+Ins"},  {0x93, "Ctrl+Del"},
};

// Alt with a letter gives the letter key's scan code: the keyboard's rows.
struct LetterRow {
  uint8_t first_scan;
  std::string_view letters;
};
constexpr LetterRow kLetterRows[] = {{0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}};

// F1-F10 with nothing, Shift, Ctrl, Alt; then F11 and F12.
constexpr struct {
  uint8_t first_scan;
  const char* prefix;
} kFunctionKeyRuns[] = {{0x3B, ""}, {0x54, "Shift+"}, {0x5E, "Ctrl+"}, {0x68, "Alt+"}};
constexpr struct {
  uint8_t f11_scan;
  const char* prefix;
} kF11Runs[] = {{0x85, ""}, {0x87, "Shift+"}, {0x89, "Ctrl+"}, {0x8B, "Alt+"}};

std::string numbered(const char* prefix, uint8_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "%s %02Xh", prefix, code);
  return text;
}

std::string extended_name(uint8_t scan) {
  for (const Named& k : kExtendedKeys) {
    if (k.code == scan) return k.name;
  }
  for (const auto& run : kFunctionKeyRuns) {
    if (scan >= run.first_scan && scan < run.first_scan + 10) {
      return std::string(run.prefix) + "F" + std::to_string(scan - run.first_scan + 1);
    }
  }
  for (const auto& run : kF11Runs) {
    if (scan == run.f11_scan || scan == run.f11_scan + 1) {
      return std::string(run.prefix) + (scan == run.f11_scan ? "F11" : "F12");
    }
  }
  if (scan >= 0x78 && scan <= 0x81) return "Alt+" + std::to_string((scan - 0x78 + 1) % 10);
  for (const LetterRow& row : kLetterRows) {
    if (scan >= row.first_scan && scan < row.first_scan + row.letters.size()) {
      return std::string("Alt+") + row.letters[scan - row.first_scan];
    }
  }
  return numbered("Ext", scan);
}

}  // namespace

std::string key_name(pc::KeyCode key) {
  const uint8_t code = key.code();
  // A phone's or a gamepad's press, named as key scripts name it, however
  // the byte came: a setup file keeps only the byte, and no key types one.
  if (const auto buzzer = buzzers::buzzer_number(code)) return "Buzzer" + std::to_string(*buzzer + 1);
  if (key.is_extended()) return extended_name(code);
  for (const Named& k : kControlKeys) {
    if (k.code == code) return k.name;
  }
  if (code >= 1 && code <= 26) return std::string("Ctrl+") + static_cast<char>('A' + code - 1);
  // 00h never comes alone, and FFh shows as a blank.
  if (code == 0 || code == 0xFF) return numbered("Code", code);
  std::string name;
  pc::append_utf8(name, pc::cp437_to_unicode(code));
  return name;
}

}  // namespace frontend
