// The PC keyboard's own key repeat (typematic): the key pressed last repeats
// while it is held, first after a delay, then at a steady rate. Only that key
// repeats; releasing it stops the repeat even if an older key is still down.
//
// Pure timing: the frontend tells it presses, releases and the time, and
// asks whether a repeat is due. Repeats fall on a fixed schedule from the
// press, so late wake-ups do not make the rate drift.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/key_code.h"

namespace frontend {

struct TypematicRate {
  int64_t delay_us = 500'000;  // the first repeat, after the press
  int64_t period_us = 91'743;  // then about 10.9 repeats a second
};

class Typematic {
 public:
  explicit Typematic(TypematicRate rate = {}, bool enabled = true) : rate_(rate), enabled_(enabled) {}

  // `key` names the physical key; `codes` is what one press of it gave.
  void press(int key, std::vector<pc::KeyCode> codes, int64_t now_us);
  void release(int key);
  // Focus lost: no key is held any more.
  void release_all();

  // The repeat due by `now_us` (one press's codes), if any. After a long
  // stall the missed repeats are skipped, not delivered in a burst.
  std::vector<std::vector<pc::KeyCode>> due(int64_t now_us);
  // When the next repeat falls, if one is coming.
  std::optional<int64_t> next_due_us() const;

 private:
  TypematicRate rate_;
  bool enabled_;
  bool held_ = false;
  int key_ = 0;
  std::vector<pc::KeyCode> codes_;
  int64_t pressed_us_ = 0;
  int64_t repeats_done_ = 0;
};

}  // namespace frontend
