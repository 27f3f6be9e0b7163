/*
 * Tracks which keys are lit for a test of how many keys a keyboard reports at once, and draws that
 * state as a text screen. A key pressed with down() stays lit, with until_us at -1, until up() or
 * release_all(). A tap stays lit for kTapShownUs, for inputs whose releases cannot be seen. Each
 * change first drops the taps that have run out, and after each press note_most keeps the largest
 * set lit so far, which the summary reports. key_check_screen draws the state at a given time onto
 * a blank screen.
 */
#include "frontend/keys/key_check.h"

#include <algorithm>

#include "pc/cp437.h"

namespace frontend {

namespace {

constexpr uint8_t kTextAttr = 0x07;     // light grey on black
constexpr uint8_t kTitleAttr = 0x0F;    // white
constexpr uint8_t kCountAttr = 0x0E;    // yellow
constexpr uint8_t kLitAttr = 0x60;      // black on brown (yellow without blink)
constexpr uint8_t kWarningAttr = 0x0C;  // light red

using Cells = pc::TextScreen::Cells;
constexpr int kCols = pc::TextScreen::kCols;
constexpr int kRows = pc::TextScreen::kRows;

// Writes UTF-8 `text` at (row, col) in code page 437, clipped at the
// screen's edge; returns the column after it.
int put(Cells& cells, int row, int col, const std::string& text, uint8_t attr) {
  std::size_t i = 0;
  while (i < text.size() && col < kCols) {
    // Decodes one UTF-8 character (bad bytes read as themselves).
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t ch = lead;
    // The lead byte alone sets how many continuation bytes follow; a stray continuation byte is
    // read as the code point of its own value.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // 0x3F >> extra keeps the lead byte's payload bits: 0x1F for a 2-byte lead, 0x0F for 3 and
    // 0x07 for 4.
    if (extra > 0) ch = lead & (0x3F >> extra);
    ++i;
    for (; extra > 0 && i < text.size(); --extra, ++i) ch = (ch << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    // Anything code page 437 lacks shows as '?'. Each character takes one cell, whatever its UTF-8
    // length.
    cells[static_cast<std::size_t>(row * kCols + col)] = {pc::unicode_to_cp437(ch).value_or('?'), attr};
    ++col;
  }
  return col;
}

std::string join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

void KeyCheck::drop_expired(int64_t now_us) {
  // until_us < 0 marks a held key, which never expires here. A tap goes out at the moment its time
  // is reached, which matches lit(), since that shows a tap only while until_us > now_us.
  std::erase_if(keys_, [now_us](const Lit& k) { return k.until_us >= 0 && k.until_us <= now_us; });
}

void KeyCheck::note_most(int64_t now_us) {
  const auto names = lit(now_us);
  // Only a strictly larger set replaces the record, so the first set to reach a count is the one
  // kept.
  if (names.size() > most_.size()) most_ = names;
}

void KeyCheck::down(const std::string& id, const std::string& name, int64_t now_us) {
  drop_expired(now_us);
  const auto it = std::find_if(keys_.begin(), keys_.end(), [&](const Lit& k) { return k.id == id; });
  if (it != keys_.end()) {
    // A key already showing as a tap becomes held; pressing a held key again changes nothing.
    it->until_us = -1;
  } else {
    keys_.push_back({id, name, -1});
  }
  note_most(now_us);
}

void KeyCheck::up(const std::string& id, int64_t now_us) {
  drop_expired(now_us);
  // Only a held entry is removed; a tap with the same id keeps showing until its time runs out.
  std::erase_if(keys_, [&](const Lit& k) { return k.id == id && k.until_us < 0; });
}

void KeyCheck::tap(const std::string& id, const std::string& name, int64_t now_us) {
  drop_expired(now_us);
  const auto it = std::find_if(keys_.begin(), keys_.end(), [&](const Lit& k) { return k.id == id; });
  if (it == keys_.end()) {
    keys_.push_back({id, name, now_us + kTapShownUs});
  } else if (it->until_us >= 0) {
    it->until_us = now_us + kTapShownUs;
  }
  note_most(now_us);
}

void KeyCheck::release_all(int64_t now_us) {
  drop_expired(now_us);
  // Taps keep showing until they expire; only held keys go out.
  std::erase_if(keys_, [](const Lit& k) { return k.until_us < 0; });
}

std::vector<std::string> KeyCheck::lit(int64_t now_us) const {
  std::vector<std::string> names;
  for (const Lit& k : keys_) {
    if (k.until_us < 0 || k.until_us > now_us) names.push_back(k.name);
  }
  return names;
}

std::optional<int64_t> KeyCheck::next_change_us(int64_t now_us) const {
  std::optional<int64_t> next;
  for (const Lit& k : keys_) {
    // Held keys and expired taps give no time; nullopt when nothing is due to go out.
    if (k.until_us > now_us && (!next || k.until_us < *next)) next = k.until_us;
  }
  return next;
}

pc::TextScreen::Snapshot key_check_screen(const KeyCheck& check, int64_t now_us) {
  pc::TextScreen::Snapshot screen{};
  screen.cells.fill({' ', kTextAttr});
  screen.cursor_row = kRows;  // no cursor
  screen.cursor_col = 0;
  Cells& c = screen.cells;
  put(c, 1, 2, "Martelo: which keys does this keyboard take together?", kTitleAttr);
  put(c, 3, 2, "Hold down the players' keys, all at once: every key the keyboard reports", kTextAttr);
  put(c, 4, 2, "lights up below. A key held but not lit is one it cannot take with the", kTextAttr);
  put(c, 5, 2, "others: a plain keyboard takes 6 keys at most, some pairs only 2 or 3.", kTextAttr);
  put(c, 6, 2, "Gamepads and phones light up when pressed.", kTextAttr);
  if (!check.releases_seen()) {
    put(c, 7, 2, "Releases cannot be seen here: each press shows for half a second.", kWarningAttr);
  }
  const auto lit = check.lit(now_us);
  int col = put(c, 9, 2, check.releases_seen() ? "Held now: " : "Pressed now: ", kTextAttr);
  put(c, 9, col, std::to_string(lit.size()), kCountAttr);
  col = put(c, 9, 40, "Most at once: ", kTextAttr);
  put(c, 9, col, std::to_string(check.most()), kCountAttr);
  // The keys, as lit boxes, row after row.
  int row = 11;
  col = 2;
  // Each box is the name with a space on either side, followed by one blank column.
  for (const auto& name : lit) {
    const int width = static_cast<int>(name.size()) + 2;
    // A box that would come within two columns of the right edge starts a new row, two lines down.
    if (col + width > kCols - 2) {
      row += 2;
      col = 2;
    }
    // Boxes stop three rows above the bottom, so they never reach the Esc line. Names that do not
    // fit are left undrawn, though the count above still includes them.
    if (row >= kRows - 3) break;
    put(c, row, col, " " + name + " ", kLitAttr);
    col += width + 1;
  }
  put(c, kRows - 2, 2, "Esc: leave", kTextAttr);
  return screen;
}

std::string key_check_summary(const KeyCheck& check) {
  // The wording follows releases_seen(), as on the screen: keys held at once, or keys pressed
  // within the tap window.
  if (check.most() == 0) return "No key was pressed.";
  return std::string(check.releases_seen() ? "Most keys held at once: " : "Most keys pressed within half a second: ") +
         std::to_string(check.most()) + " (" + join(check.most_keys()) + ")";
}

}  // namespace frontend
