// The keyboard's feed in the browser: when the game finds no key, it gives
// the browser its turn until a key comes (a read) or for a while (a poll).
#pragma once

#include "pc/keyboard.h"

namespace frontend::web {

// How long a poll of an empty keyboard waits. The race loop polls and only
// draws on a key, and a key ends the wait at once; the length only sets how
// often the game reads the clock between keys, which an idle race pays for.
constexpr int kPollWaitMs = 100;

class BrowserFeed final : public pc::KeyFeed {
 public:
  void on_empty(pc::Keyboard& keyboard, bool waiting) override;
};

}  // namespace frontend::web
