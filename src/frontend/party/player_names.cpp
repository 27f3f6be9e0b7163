#include "frontend/party/player_names.h"

#include <cstdint>

#include "pc/cp437.h"

namespace party {

namespace {

// The next code point of `text` from `pos`, moving `pos` past it; nothing
// for a byte that does not start a well-formed, shortest-form sequence
// (then `pos` moves one byte on).
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07;
  } else {
    ++pos;
    return std::nullopt;
  }
  if (pos + extra >= text.size()) {
    ++pos;
    return std::nullopt;
  }
  for (int i = 1; i <= extra; ++i) {
    const uint8_t b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return std::nullopt;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++pos;
    return std::nullopt;
  }
  pos += extra + 1;
  return cp;
}

bool is_space(char32_t cp) {
  return cp == ' ' || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

// Characters that show nothing themselves but change how a screen or a
// terminal shows the rest: controls, direction marks and overrides,
// separators, joiners' relatives and the byte-order mark.
bool is_hidden(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) ||
         (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF ||
         (cp >= 0xFFF9 && cp <= 0xFFFB) || (cp >= 0xE0000 && cp <= 0xE007F);
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string clean_name(std::string_view raw) {
  std::string name;
  std::size_t length = 0;
  bool space_pending = false;
  for (std::size_t pos = 0; pos < raw.size() && length < kMaxNameLength;) {
    const std::optional<char32_t> cp = next_code_point(raw, pos);
    if (!cp || is_hidden(*cp)) continue;
    if (is_space(*cp)) {
      space_pending = !name.empty();
      continue;
    }
    if (space_pending) {
      if (length + 1 >= kMaxNameLength) break;
      name += ' ';
      ++length;
      space_pending = false;
    }
    pc::append_utf8(name, *cp);
    ++length;
  }
  return name;
}

std::string default_name(int player_number) { return "Player " + std::to_string(player_number); }

std::size_t name_length(std::string_view name) {
  std::size_t length = 0;
  for (const char c : name) length += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return length;
}

std::optional<std::vector<NameForKey>> parse_names(std::string_view text, std::string& error) {
  std::vector<NameForKey> names;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) {
      error = "\"" + std::string(part) + "\" is not KEY=NAME";
      return std::nullopt;
    }
    const std::string_view key = trim(part.substr(0, equals));
    if (key.empty()) {
      error = "\"" + std::string(part) + "\" names no key";
      return std::nullopt;
    }
    names.push_back({std::string(key), clean_name(part.substr(equals + 1))});
  }
  return names;
}

}  // namespace party
