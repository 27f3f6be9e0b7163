#include "frontend/party/key_names.h"

#include <cstdio>

#include "pc/cp437.h"

namespace party {

namespace {

struct Named {
  uint8_t code;
  const char* name;
};

// The ASCII codes below 20h and 7Fh that the keyboard gives: Ctrl with a
// letter, and the few keys whose code is a control character.
constexpr Named kControlKeys[] = {
    {8, "Backspace"}, {9, "Tab"},      {10, "Ctrl+Enter"}, {13, "Enter"},          {27, "Esc"},
    {28, "Ctrl+\\"},  {29, "Ctrl+]"},  {30, "Ctrl+6"},     {31, "Ctrl+-"},         {32, "Space"},
    {127, "Ctrl+Backspace"},
};

// The extended keys of a PC keyboard's BIOS, by scan code.
constexpr Named kExtendedKeys[] = {
    {0x0F, "Shift+Tab"},  {0x47, "Home"},       {0x48, "Up"},          {0x49, "PgUp"},        {0x4B, "Left"},
    {0x4D, "Right"},      {0x4F, "End"},        {0x50, "Down"},        {0x51, "PgDn"},        {0x52, "Ins"},
    {0x53, "Del"},        {0x73, "Ctrl+Left"},  {0x74, "Ctrl+Right"},  {0x75, "Ctrl+End"},    {0x76, "Ctrl+PgDn"},
    {0x77, "Ctrl+Home"},  {0x82, "Alt+-"},      {0x83, "Alt+="},       {0x84, "Ctrl+PgUp"},   {0x85, "F11"},
    {0x86, "F12"},        {0x87, "Shift+F11"},  {0x88, "Shift+F12"},   {0x89, "Ctrl+F11"},    {0x8A, "Ctrl+F12"},
    {0x8B, "Alt+F11"},    {0x8C, "Alt+F12"},    {0x8D, "Ctrl+Up"},     {0x91, "Ctrl+Down"},   {0x92, "Ctrl+Ins"},
    {0x93, "Ctrl+Del"},
};

// Alt with a letter gives the letter key's scan code: the keyboard's rows.
constexpr struct {
  uint8_t first_scan;
  const char* letters;
} kLetterRows[] = {{0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}};

std::string numbered(const char* prefix, uint8_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "%s %02Xh", prefix, code);
  return text;
}

std::string extended_name(uint8_t scan) {
  for (const Named& k : kExtendedKeys) {
    if (k.code == scan) return k.name;
  }
  if (scan >= 0x3B && scan <= 0x44) return "F" + std::to_string(scan - 0x3B + 1);
  if (scan >= 0x54 && scan <= 0x5D) return "Shift+F" + std::to_string(scan - 0x54 + 1);
  if (scan >= 0x5E && scan <= 0x67) return "Ctrl+F" + std::to_string(scan - 0x5E + 1);
  if (scan >= 0x68 && scan <= 0x71) return "Alt+F" + std::to_string(scan - 0x68 + 1);
  if (scan >= 0x78 && scan <= 0x81) return "Alt+" + std::to_string((scan - 0x78 + 1) % 10);
  for (const auto& row : kLetterRows) {
    const std::string letters = row.letters;
    if (scan >= row.first_scan && scan < row.first_scan + letters.size()) {
      return std::string("Alt+") + letters[scan - row.first_scan];
    }
  }
  return numbered("Ext", scan);
}

}  // namespace

std::string key_name(uint8_t code, bool extended) {
  if (extended) return extended_name(code);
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

}  // namespace party
