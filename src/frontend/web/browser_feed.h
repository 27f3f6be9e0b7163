// The keyboard's feed in the browser: when the game finds no key, it gives
// the browser its turn until a key comes. A poll waits too, as every
// real-time frontend's does (Keyboard::set_poll_waits_for_key): nothing in
// the race changes without a key, so an idle race costs nothing, and the
// poll still answers "no key" so that the game reads the time before it
// takes the key.
#pragma once

#include "pc/keyboard.h"

namespace frontend::web {

class BrowserFeed final : public pc::KeyFeed {
 public:
  void on_empty(pc::Keyboard& keyboard, bool waiting) override;
};

}  // namespace frontend::web
