// Hands out buzzer codes to buzzers by identity, so a buzzer that goes and
// comes back (a phone reloading its page, a gamepad unplugged) gets its own
// code again and so stays the same player.
//
// Phones and gamepads share one pool. A code stays reserved for its buzzer
// while it is away; only when every code is taken does a newcomer get the
// code of the buzzer that has been away the longest, and never one that is a
// player's key in the current setup: that stays its buzzer's for the
// sitting, however many newcomers come (kept_for_players). Thread-safe: phones
// claim codes on the server's thread, gamepads on the window's.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace frontend::buzzers {

class CodePool {
 public:
  // `size` codes, buzzer_code(0) to buzzer_code(size - 1); at most kBuzzerCodes.
  explicit CodePool(int size);

  // The code of buzzer `identity` ("phone:<token>", "pad:<guid>#<order>"),
  // now present. Nothing when every code belongs to a buzzer that is present.
  std::optional<uint8_t> claim(const std::string& identity);
  // The code claim() would give `identity` now, without giving it.
  std::optional<uint8_t> peek(const std::string& identity) const;
  // The buzzer went away; its code stays reserved for it.
  void release(const std::string& identity);

  int present() const;

  // The keys of the current setup's players: those of them that are codes
  // stay with their buzzers while they are away (a phone's lock screen).
  void keep_for_players(const std::vector<uint8_t>& keys);
  bool is_players(uint8_t code) const;
  // True when `identity` has had a code in this sitting.
  bool knows(const std::string& identity) const;

 private:
  struct Slot {
    std::string identity;  // empty: never given out
    bool present = false;
    uint64_t left_at = 0;  // order of leaving, for the longest away
    bool players = false;  // a player's key in the current setup
  };
  std::optional<std::size_t> choose(const std::string& identity) const;  // under mutex_
  mutable std::mutex mutex_;
  std::vector<Slot> slots_;
  uint64_t leaves_ = 0;
};

}  // namespace frontend::buzzers
