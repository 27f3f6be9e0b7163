// The lobby's keys: what each press does before the first race and between
// races, as plain logic that every frontend (window, terminal, page, a key
// script) feeds with the keys it reads.
//
// A guest's key joins them, a second press leaves. The host starts with
// Enter, chooses a card with Tab (Shift+Tab back) and renames it with F2:
// what is typed then is the name, Enter keeps it, Esc gives the old one
// back. Esc outside a rename leaves the party.
#pragma once

#include <optional>
#include <string>

#include "frontend/party/roster.h"

namespace party {

class Lobby {
 public:
  enum class Outcome {
    Nothing,  // a key with no meaning here
    Joined,   // the last guest is new
    Left,
    Refused,   // see refusal()
    Selected,  // the chosen card moved
    Editing,   // the name being typed changed
    Renamed,
    Start,  // Enter with guests: the game may be told
    Empty,  // Enter with nobody: nothing to start
    Quit,
  };

  explicit Lobby(Roster& roster) : roster_(roster) {}

  Outcome key(PartyKey key, Origin origin = Origin::Keyboard, std::string_view token = {});

  // A phone's wish, on its key: to be in (joining under `name`, or getting
  // its guest back by `token`; renamed when in already) or out (leaving).
  // A phone's presses never join or leave by themselves: the page asks.
  Outcome phone(PartyKey key, std::string_view token, std::string_view name, bool in);

  // The card the host has chosen, if any.
  std::optional<std::size_t> selected() const { return selected_; }
  // The card the last rename named (the host's, or a phone's own).
  std::optional<std::size_t> named() const { return named_; }
  // While renaming, the name as typed so far (UTF-8).
  std::optional<std::string> editing() const { return editing_; }
  // Why the last key was refused, for the screen: "Esc is the race's stop key".
  const std::string& refusal() const { return refusal_; }

 private:
  Outcome edit(PartyKey key);
  Outcome pressed(PartyKey key, Origin origin, std::string_view token);
  // The guest at `index` has left: the host's choice stays on its card.
  void forget(std::size_t index);

  Roster& roster_;
  std::optional<std::size_t> selected_;
  std::optional<std::size_t> named_;
  std::optional<std::string> editing_;
  std::string refusal_;
};

}  // namespace party
