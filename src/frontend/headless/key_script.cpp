/*
 * Parses key scripts into timed key codes and plays them back on the virtual clock.
 * parse_key_script reads the input line by line, checking each time, its order and its key: a
 * bracketed name goes through key_by_name, anything else must be one UTF-8 character that maps to
 * code page 437. On the first bad line it returns no keys, only the error, where shown_in_message
 * makes the offending text printable. ScriptFeed pushes each key once the clock reaches its time,
 * and when the game empties the queue it advances the clock straight to the next key, so a run
 * never waits in real time.
 */
#include "frontend/headless/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "frontend/keys/buzzer_codes.h"
#include "pc/clock.h"
#include "pc/cp437.h"

namespace frontend {

namespace {

// The latest time a key can have: its microseconds, and the calendar clock
// that starts at 10^9 s, stay within the clock's integers.
constexpr int64_t kLatestKeyMs = 999'999'999'999;

// Names are stored in lower case, since key_by_name lowers its input before comparing.
struct NamedKey {
  const char* name;
  pc::KeyCode key;
};

constexpr pc::KeyCode ch(uint8_t code) { return pc::KeyCode::character(code); }
constexpr pc::KeyCode ext(uint8_t scan_code) { return pc::KeyCode::extended(scan_code); }

// Characters such as Esc and Enter are their ASCII values; the rest are extended scan codes,
// delivered after a 0.
constexpr NamedKey kNamedKeys[] = {
    {"esc", ch(27)},    {"enter", ch(13)},   {"space", ch(32)},   {"backspace", ch(8)}, {"tab", ch(9)},
    {"up", ext(0x48)},  {"down", ext(0x50)}, {"left", ext(0x4B)}, {"right", ext(0x4D)}, {"home", ext(0x47)},
    {"end", ext(0x4F)}, {"pgup", ext(0x49)}, {"pgdn", ext(0x51)}, {"ins", ext(0x52)},   {"del", ext(0x53)},
    {"f1", ext(0x3B)},  {"f2", ext(0x3C)},   {"f3", ext(0x3D)},   {"f4", ext(0x3E)},    {"f5", ext(0x3F)},
    {"f6", ext(0x40)},  {"f7", ext(0x41)},   {"f8", ext(0x42)},   {"f9", ext(0x43)},    {"f10", ext(0x44)},
    {"f11", ext(0x85)}, {"f12", ext(0x86)},
};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Decodes one UTF-8 character that must fill `text` whole.
std::optional<char32_t> single_utf8_char(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(text[0]);
  // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4,
  // and a continuation byte or any other lead gives 0.
  std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || text.size() != len) return std::nullopt;
  // The lead byte's payload bits, then six bits from each continuation byte: "é" (C3 A9) gives
  // (0x03 << 6) | 0x29 = 0xE9.
  char32_t ch = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (b & 0x3F);
  }
  return ch;
}

// The length of the UTF-8 character that starts at `p` (at most `left`
// bytes), or 0 when the bytes there are not one.
std::size_t utf8_length(const unsigned char* p, std::size_t left) {
  const unsigned char b0 = p[0];
  const std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  // A character cut off by the end of the text counts as bad bytes.
  if (len == 0 || len > left) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
  }
  return len;
}

}  // namespace

std::string shown_in_message(const std::string& text, std::size_t most) {
  std::string shown;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  std::size_t characters = 0;
  while (i < text.size()) {
    // Tested before each character, so text of exactly `most` characters is shown whole, without
    // the ellipsis.
    if (characters == most) return shown + "...";
    const std::size_t len = utf8_length(p + i, text.size() - i);
    // Control codes (C0, DEL, and C1 as UTF-8) and bytes that are no
    // character would act on the terminal: they are written as escapes.
    const bool control = len == 1 ? (p[i] < 0x20 || p[i] == 0x7F) : len == 2 && p[i] == 0xC2 && p[i + 1] < 0xA0;
    if (len == 0 || control) {
      // A bad byte is escaped on its own and the scan resumes at the next byte. An escaped
      // sequence still counts as one character toward `most`. Five bytes hold "\xNN" and its
      // terminator.
      for (std::size_t k = 0; k < std::max<std::size_t>(len, 1); ++k) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", p[i + k]);
        shown += escape;
      }
      i += std::max<std::size_t>(len, 1);
    } else {
      shown.append(text, i, len);
      i += len;
    }
    ++characters;
  }
  return shown;
}

std::optional<pc::KeyCode> key_by_name(const std::string& name) {
  const std::string key = lower(name);
  for (const NamedKey& k : kNamedKeys) {
    if (key == k.name) return k.key;
  }
  // "Buzzer1" to "Buzzer48": a phone's or a gamepad's press.
  constexpr std::string_view kBuzzer = "buzzer";
  // A leading zero is refused, so "buzzer01" is not taken for "buzzer1". from_chars must consume
  // all the rest, and n must lie in 1 to kBuzzerCodes, so "buzzer1x" and "buzzer-1" are unknown
  // names.
  if (key.size() > kBuzzer.size() && key.starts_with(kBuzzer) && key[kBuzzer.size()] != '0') {
    int n = 0;
    const char* first = key.data() + kBuzzer.size();
    const auto [ptr, ec] = std::from_chars(first, key.data() + key.size(), n);
    if (ec == std::errc() && ptr == key.data() + key.size() && n >= 1 && n <= buzzers::kBuzzerCodes) {
      return ext(buzzers::buzzer_code(n - 1));
    }
  }
  return std::nullopt;
}

KeyScript parse_key_script(std::istream& in) {
  KeyScript script;
  std::string line;
  int line_no = 0;
  // Each time is compared with the previous key's, so equal times are allowed and keep their file
  // order.
  int64_t last_ms = 0;
  while (std::getline(in, line)) {
    ++line_no;
    // A byte order mark, as some editors write at the start of a file.
    if (line_no == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    // Drops any keys gathered so far, so the caller gets either every key or none, along with the
    // first bad line's number.
    const auto error = [&](const std::string& what) {
      script.keys.clear();
      script.error = "line " + std::to_string(line_no) + ": " + what;
      return script;
    };
    std::istringstream words(line);
    std::string time_text, key_text, rest;
    words >> time_text;
    // Blank lines and whole-line comments are skipped, but they are still counted in line_no.
    if (time_text.empty() || time_text[0] == '#') continue;
    words >> key_text >> rest;
    // A "#" starts a comment, except where it stands as the key itself.
    if (key_text.empty()) return error("expected \"TIME KEY\"");
    if (!rest.empty() && rest[0] != '#') return error("one key a line; a comment starts with #");

    int64_t time_ms = 0;
    const auto [ptr, ec] = std::from_chars(time_text.data(), time_text.data() + time_text.size(), time_ms);
    // ptr must reach the end, so "10ms" is refused. A leading minus parses but fails time_ms < 0.
    // The upper bound also keeps time_ms * 1000 within int64 in ScriptFeed.
    if (ec != std::errc() || ptr != time_text.data() + time_text.size() || time_ms < 0 || time_ms > kLatestKeyMs) {
      return error("the time must be a whole number of milliseconds up to " + std::to_string(kLatestKeyMs) +
                   ", not \"" + shown_in_message(time_text) + "\"");
    }
    if (time_ms < last_ms) return error("times must not decrease");
    last_ms = time_ms;

    std::optional<pc::KeyCode> key;
    // Requires at least one character between the brackets: a lone "<" or ">" is taken as a
    // character, and "<>" is refused as not one key.
    if (key_text.size() > 2 && key_text.front() == '<' && key_text.back() == '>') {
      key = key_by_name(key_text.substr(1, key_text.size() - 2));
      if (!key) return error("unknown key name " + shown_in_message(key_text));
    } else if (const auto ch = single_utf8_char(key_text)) {
      // A character that code page 437 does not have gets no byte and is refused.
      const auto byte = pc::unicode_to_cp437(*ch);
      // Shades and box-drawing pieces: no keyboard types them; their bytes are the buzzers'.
      if (!byte || buzzers::is_buzzer_code(*byte)) {
        return error("\"" + shown_in_message(key_text) + "\" is not a key of the PC's keyboard");
      }
      key = pc::KeyCode::character(*byte);
    } else {
      return error("\"" + shown_in_message(key_text) + "\" is not one key");
    }
    script.keys.push_back({time_ms, *key});
  }
  return script;
}

ScriptFeed::ScriptFeed(std::vector<ScriptKey> keys, pc::VirtualClock& clock, pc::Keyboard& keyboard)
    : keys_(std::move(keys)),
      clock_(clock),
      keyboard_(keyboard),
      listener_id_(clock_.on_advance([this](int64_t now_us) { deliver_due(now_us); })) {
  // Keys that are already due, such as those at time 0, are delivered at once instead of waiting
  // for the first advance. An empty script closes the input here.
  deliver_due(clock_.now_us());
}

// The listener captures `this`, so it must be removed before the feed is gone, or a later advance
// would call into a destroyed object.
ScriptFeed::~ScriptFeed() { clock_.remove_listener(listener_id_); }

void ScriptFeed::deliver_due(int64_t now_us) {
  // Times are in milliseconds and the clock in microseconds: a key at 1500 ms is due once now_us
  // reaches 1500000.
  while (next_ < keys_.size() && keys_[next_].time_ms * 1000 <= now_us) {
    keyboard_.push(keys_[next_++].key);
  }
  // Runs on every advance, so close_input can be called again after the last key has gone out.
  if (next_ == keys_.size()) keyboard_.close_input();
}

void ScriptFeed::on_empty(pc::Keyboard&, bool) {
  // Jumps the clock to the next key's time, and the listener then delivers that key. With no key
  // left it does nothing, because the input has already been closed.
  if (next_ < keys_.size()) clock_.advance_to_us(keys_[next_].time_ms * 1000);
}

}  // namespace frontend
