#include "frontend/party/roster.h"

#include <algorithm>
#include <cctype>

#include "frontend/keys/key_names.h"
#include "frontend/party/player_names.h"

namespace party {

std::optional<PartyKey> key_called(std::string_view name) {
  const auto same = [name](const std::string& other) {
    if (name.size() != other.size()) return false;
    if (name.size() == 1) return name[0] == other[0];
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(other[i]))) {
        return false;
      }
    }
    return true;
  };
  for (const bool extended : {false, true}) {
    for (int code = 1; code < 256; ++code) {
      if (same(frontend::key_name(pc::KeyCode::of(static_cast<uint8_t>(code), extended))))
        return PartyKey{static_cast<uint8_t>(code), extended};
    }
  }
  return std::nullopt;
}

bool Roster::reserved(PartyKey key) {
  // Esc stops the race and the game's setup refuses it; Enter starts, Tab
  // and Shift+Tab choose a card and F2 renames it. A 0 byte is half of an
  // extended key and never a key of its own.
  using namespace lobby_keys;
  return key == kEsc || key == kEnter || key == kTab || key == kShiftTab || key == kF2 || key.code == 0;
}

void Roster::preset_name(PartyKey key, std::string name) { presets_[{key.code, key.extended}] = std::move(name); }

std::optional<std::size_t> Roster::find(uint8_t code) const {
  for (std::size_t i = 0; i < guests_.size(); ++i) {
    if (guests_[i].key.code == code) return i;
  }
  return std::nullopt;
}

int Roster::free_colour(std::optional<int> wanted) const {
  const auto used = [this](int c) {
    return std::any_of(guests_.begin(), guests_.end(), [c](const Guest& g) { return g.colour == c; });
  };
  if (wanted && !used(*wanted)) return *wanted;
  for (int c = 0; c < kPaletteSize; ++c) {
    if (!used(c)) return c;
  }
  return 0;
}

Roster::Press Roster::press(PartyKey key, Origin origin, std::string_view token) {
  if (const auto index = find(key.code)) {
    // The game keeps one byte per player: the same byte typed another way
    // (F11 and "\x85") is the same player's key to it.
    if (!(guests_[*index].key == key)) return Press::Taken;
    Guest& leaving = guests_[*index];
    if (!leaving.token.empty()) departed_.push_back(leaving);
    guests_.erase(guests_.begin() + static_cast<std::ptrdiff_t>(*index));
    renumber_defaults();
    return Press::Left;
  }
  if (reserved(key)) return Press::Reserved;
  if (guests_.size() >= kMaxGuests) return Press::Full;

  Guest guest;
  guest.key = key;
  guest.origin = origin;
  guest.token = std::string(token);
  std::optional<int> wanted_colour;
  const auto back = std::find_if(departed_.begin(), departed_.end(),
                                 [&](const Guest& g) { return !token.empty() && g.token == token; });
  if (back != departed_.end()) {
    guest.id = back->id;
    guest.name = back->name;
    guest.named = back->named;
    wanted_colour = back->colour;
    departed_.erase(back);
  } else {
    guest.id = next_id_++;
    if (const auto preset = presets_.find({key.code, key.extended}); preset != presets_.end()) {
      guest.name = preset->second;
      guest.named = !guest.name.empty();
    }
  }
  guest.colour = free_colour(wanted_colour);
  guests_.push_back(std::move(guest));
  renumber_defaults();
  return Press::Joined;
}

bool Roster::rename(std::size_t index, std::string_view name) {
  if (index >= guests_.size()) return false;
  Guest& guest = guests_[index];
  guest.name = clean_name(name);
  guest.named = !guest.name.empty();
  renumber_defaults();
  return true;
}

// A guest nobody named is "Player N" by their number, which moves when an
// earlier guest leaves.
void Roster::renumber_defaults() {
  for (std::size_t i = 0; i < guests_.size(); ++i) {
    if (!guests_[i].named) guests_[i].name = default_name(static_cast<int>(i) + 1);
  }
}

}  // namespace party
