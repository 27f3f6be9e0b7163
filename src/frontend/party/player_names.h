// Players' names: what a guest typed on a phone, or the host on the
// keyboard or the command line, made safe to show anywhere.
//
// A name is UTF-8 and may be in any script. It is cleaned once, where it
// comes in, so that no screen has to: control characters (a terminal would
// obey them), direction overrides and other invisible format characters
// are dropped, runs of spaces become one, and it is cut to kMaxNameLength
// characters (code points) so that it fits a card and a legend line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace party {

constexpr std::size_t kMaxNameLength = 16;

// The cleaned name; empty when nothing showable is left. Bytes that are not
// UTF-8 are dropped.
std::string clean_name(std::string_view raw);

// The name a player has until someone names them: "Player 3".
std::string default_name(int player_number);

// Code points of a UTF-8 string that clean_name made.
std::size_t name_length(std::string_view name);

// --names a=Ana,l=Luís,Space=Bo: each key as the legend names it ("a",
// "Space", "F11", "Up", "é", "Buzzer1"), then "=" and a name. Names cannot
// hold a comma.
struct NameForKey {
  std::string key;
  std::string name;
};
// Nothing, with `error` set, when a part has no "=" or an empty key.
std::optional<std::vector<NameForKey>> parse_names(std::string_view text, std::string& error);

}  // namespace party
