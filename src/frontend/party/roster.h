// The party's players as the lobby gathers them: who joined with which key,
// in which order, under which name and colour.
//
// The game knows a player only as a key byte in a numbered slot. The roster
// keeps the person: a guest keeps their id (and with it their standings),
// their name and their colour while others join and leave; their number is
// their place in the joining order, which is the order the game is told.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/party/player_palette.h"
#include "pc/key_code.h"

namespace party {

// A guest's key, as a plain record the roster compares and stores: a
// character, or an extended key's scan code.
struct PartyKey {
  uint8_t code = 0;
  bool extended = false;
  pc::KeyCode key_code() const { return pc::KeyCode::of(code, extended); }
  bool operator==(const PartyKey&) const = default;
};

// The keys the lobby answers to itself: Enter starts, Esc quits (and
// stops the race, so the game refuses it as a player's), Tab and
// Shift+Tab choose a card, F2 renames it, Backspace edits the name.
namespace lobby_keys {
constexpr PartyKey kEnter{13, false};
constexpr PartyKey kEsc{27, false};
constexpr PartyKey kTab{9, false};
constexpr PartyKey kShiftTab{0x0F, true};
constexpr PartyKey kF2{0x3C, true};
constexpr PartyKey kBackspace{8, false};
}  // namespace lobby_keys

enum class Origin { Keyboard, Pad, Phone };

// The key the legend calls `name` ("a", "Space", "F11", "é", "Buzzer1");
// named keys (more than one letter) in any case.
std::optional<PartyKey> key_called(std::string_view name);

struct Guest {
  int id = 0;  // never reused within a sitting
  PartyKey key;
  Origin origin = Origin::Keyboard;
  std::string name;
  bool named = false;  // by the guest or the host, not "Player N"
  int colour = 0;      // palette index
  std::string token;   // a phone's own, to know it when it comes back
};

constexpr int kMaxGuests = 20;

class Roster {
 public:
  enum class Press {
    Joined,
    Left,
    Full,      // twenty already
    Reserved,  // a key the lobby itself answers to, or one the game refuses
    Taken,     // another guest's key gives the same byte: the game could not tell them apart
  };

  // Names that keys get when they join (--names), by key.
  void preset_name(PartyKey key, std::string name);

  // A press in the lobby: the key's guest leaves, or a new guest joins with
  // it. A phone brings its token: the guest it had before (same id and
  // standings, same colour when free) comes back.
  Press press(PartyKey key, Origin origin, std::string_view token = {});

  // Names the guest at `index`; an empty (or wholly unshowable) name gives
  // the default back. False for no such guest.
  bool rename(std::size_t index, std::string_view name);

  const std::vector<Guest>& guests() const { return guests_; }
  std::size_t size() const { return guests_.size(); }
  // The index of the guest whose key gives `code` (either form).
  std::optional<std::size_t> find(uint8_t code) const;

  // Keys the lobby answers to itself and the game never gives a player.
  static bool reserved(PartyKey key);

 private:
  int free_colour(std::optional<int> wanted) const;
  void renumber_defaults();

  std::vector<Guest> guests_;
  std::vector<Guest> departed_;  // phones that left, by token
  std::map<std::pair<uint8_t, bool>, std::string> presets_;
  int next_id_ = 1;
};

}  // namespace party
