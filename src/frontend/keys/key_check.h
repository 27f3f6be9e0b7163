// The keyboard check (martelo --check-keys), without a screen: which keys
// are held at this moment, how many, and the most held at once so far, so
// that a party can find keys its keyboard reports together before the
// setup. A plain keyboard reports six keys at most, many fewer in some
// combinations: a key held but not lit is one it cannot take with the others.
//
// A key or a gamepad goes down and comes up. A phone, and any key where
// the frontend cannot see releases (a terminal without key events), only
// taps: a tap stays lit for kTapShownUs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/text_screen.h"

namespace frontend {

class KeyCheck {
 public:
  static constexpr int64_t kTapShownUs = 500'000;

  // `releases_seen`: false where keys only tap (the screen says so).
  explicit KeyCheck(bool releases_seen) : releases_seen_(releases_seen) {}

  // `id` tells keys apart ("key:30", "buzzer:3"); `name` is what is shown.
  void down(const std::string& id, const std::string& name, int64_t now_us);
  void up(const std::string& id, int64_t now_us);
  void tap(const std::string& id, const std::string& name, int64_t now_us);
  // Every key up (the window lost the keyboard).
  void release_all(int64_t now_us);

  // The keys lit at `now_us`, in the order they went down.
  std::vector<std::string> lit(int64_t now_us) const;
  int most() const { return static_cast<int>(most_.size()); }
  // The keys of the most held at once, in the order they went down.
  const std::vector<std::string>& most_keys() const { return most_; }
  bool releases_seen() const { return releases_seen_; }
  // When a tap goes out, changing what is lit without an event.
  std::optional<int64_t> next_change_us(int64_t now_us) const;

 private:
  struct Lit {
    std::string id;
    std::string name;
    int64_t until_us = -1;  // a tap's end; -1 while held
  };
  void drop_expired(int64_t now_us);
  void note_most(int64_t now_us);

  bool releases_seen_;
  std::vector<Lit> keys_;
  std::vector<std::string> most_;
};

// The check's screen, in the PC's 80 x 25 text mode (code page 437, lit
// keys black on yellow): what to do, the count, the keys, Esc to leave.
pc::TextScreen::Snapshot key_check_screen(const KeyCheck& check, int64_t now_us);

// One line for the host once the check is left: the most keys held at once.
std::string key_check_summary(const KeyCheck& check);

}  // namespace frontend
