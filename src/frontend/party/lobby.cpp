/*
 * Turns lobby key presses into outcomes against a shared Roster, keeping the host's chosen card,
 * the card last renamed, the name being typed and why the last key was refused. key() sends every
 * key to edit() while a rename is open, handles Enter, Esc, Tab and F2 itself, and passes any
 * other key to pressed(), which lets the roster join or drop that key's guest. phone() goes
 * through the same pressed() path for a phone's in or out wish and renames a guest already in when
 * its token matches. When a guest leaves, forget() shifts the stored indexes so they keep to their
 * cards.
 */
#include "frontend/party/lobby.h"

#include "frontend/keys/key_names.h"
#include "frontend/party/player_names.h"
#include "pc/cp437.h"

namespace party {

using namespace lobby_keys;

namespace {

// Drops the last character (code point) of a UTF-8 string.
void drop_last(std::string& text) {
  // Pops bytes until it has removed one that is not a continuation byte (10xxxxxx), that is the
  // lead byte: "é" (C3 A9) loses A9, then C3.
  while (!text.empty()) {
    const auto byte = static_cast<uint8_t>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80) break;
  }
}
}  // namespace

Lobby::Outcome Lobby::key(PartyKey key, Origin origin, std::string_view token) {
  // Cleared on every key, so refusal() only ever explains the key just pressed.
  refusal_.clear();
  if (editing_) return edit(key);

  if (key == kEnter) return roster_.size() == 0 ? Outcome::Empty : Outcome::Start;
  if (key == kEsc) return Outcome::Quit;
  if (key == kTab || key == kShiftTab) {
    if (roster_.size() == 0) return Outcome::Nothing;
    const std::size_t n = roster_.size();
    const bool back = key == kShiftTab;
    // The first Tab picks the first card and the first Shift+Tab the last; after that the choice
    // wraps, e.g. n = 3 and card 0 with Shift+Tab gives (0 + 3 - 1) % 3 = 2, adding n - 1 so the
    // unsigned index never goes below zero.
    if (!selected_) {
      selected_ = back ? n - 1 : 0;
    } else {
      selected_ = back ? (*selected_ + n - 1) % n : (*selected_ + 1) % n;
    }
    return Outcome::Selected;
  }
  if (key == kF2) {
    if (!selected_) return Outcome::Nothing;
    // An unnamed guest starts from an empty name, so the host does not type over the default
    // "Player N".
    editing_ = roster_.guests()[*selected_].named ? roster_.guests()[*selected_].name : std::string{};
    return Outcome::Editing;
  }

  return pressed(key, origin, token);
}

Lobby::Outcome Lobby::pressed(PartyKey key, Origin origin, std::string_view token) {
  // Looked up before the press, because once the guest has left the roster can no longer say where
  // its card was, and forget() needs that index.
  const std::optional<std::size_t> leaving = roster_.find(key.code);
  switch (roster_.press(key, origin, token)) {
    case Roster::Press::Joined:
      return Outcome::Joined;
    case Roster::Press::Left:
      forget(*leaving);
      return Outcome::Left;
    case Roster::Press::Full:
      refusal_ = "The party is full: twenty players at most";
      return Outcome::Refused;
    case Roster::Press::Reserved:
      refusal_ = frontend::key_name(key.key_code()) + " is not a player's key";
      return Outcome::Refused;
    case Roster::Press::Taken: {
      const auto owner = roster_.find(key.code);
      refusal_ = frontend::key_name(key.key_code()) + " is the same key as " + roster_.guests()[*owner].name +
                 "'s to the game";
      return Outcome::Refused;
    }
  }
  return Outcome::Nothing;
}

// Any departure shifts indexes, so the last renamed card is dropped rather than left pointing at a
// neighbour.
void Lobby::forget(std::size_t index) {
  named_.reset();
  if (!selected_) return;
  if (*selected_ == index) {
    // The card chosen, or being renamed, has gone.
    selected_.reset();
    editing_.reset();
  } else if (*selected_ > index) {
    --*selected_;
  }
}

Lobby::Outcome Lobby::phone(PartyKey key, std::string_view token, std::string_view name, bool in) {
  refusal_.clear();
  const std::optional<std::size_t> index = roster_.find(key.code);
  // An "out" only presses a key that is in, so the press can only mean leaving; an unknown key
  // gives Nothing and never joins.
  if (!in) return index ? pressed(key, Origin::Phone, token) : Outcome::Nothing;
  if (!index) {
    const Outcome joined = pressed(key, Origin::Phone, token);
    // A new guest is the last in the roster, so its index is size - 1; it is named only when the
    // name cleans to something showable.
    if (joined == Outcome::Joined && !clean_name(name).empty()) roster_.rename(roster_.size() - 1, name);
    return joined;
  }
  const Guest& guest = roster_.guests()[*index];
  const std::string cleaned = clean_name(name);
  // Nothing changes when the token is another phone's, the name cleans to empty, or the guest
  // already has that name.
  if (guest.token != token || cleaned.empty() || (guest.named && guest.name == cleaned)) return Outcome::Nothing;
  roster_.rename(*index, cleaned);
  named_ = index;
  return Outcome::Renamed;
}

Lobby::Outcome Lobby::edit(PartyKey key) {
  // edit() only runs after F2, which needs a chosen card, and forget() clears the rename together
  // with the choice, so selected_ holds a value here.
  if (key == kEnter) {
    roster_.rename(*selected_, *editing_);
    editing_.reset();
    named_ = selected_;
    return Outcome::Renamed;
  }
  // Esc drops what was typed and keeps the old name, still reporting Renamed with named_ set so
  // the screen treats that card as just settled.
  if (key == kEsc) {
    editing_.reset();
    named_ = selected_;
    return Outcome::Renamed;
  }
  if (key == kBackspace) {
    drop_last(*editing_);
    return Outcome::Editing;
  }
  // Extended keys, control codes, 7Fh and FFh are not characters a name can hold.
  if (key.extended || key.code < 0x20 || key.code == 0x7F || key.code == 0xFF) return Outcome::Nothing;
  std::string typed = *editing_;
  pc::append_utf8(typed, pc::cp437_to_unicode(key.code));
  // What clean_name would cut is not typed at all.
  const bool grows = name_length(clean_name(typed)) > name_length(clean_name(*editing_));
  // clean_name drops a trailing space, so a typed space never makes the cleaned name grow ("Ana "
  // cleans to "Ana"); it is kept while the raw text is still within kMaxNameLength.
  const bool room_for_space = key.code == ' ' && name_length(typed) <= kMaxNameLength;
  if (grows || room_for_space) editing_ = typed;
  return Outcome::Editing;
}

}  // namespace party
