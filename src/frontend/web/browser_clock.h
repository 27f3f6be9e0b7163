// The PC's clock in the browser: the page's monotonic time, and pauses that
// give the browser its turn (browser_wait.h).
#pragma once

#include <cstdint>

#include "pc/clock.h"

namespace frontend::web {

class BrowserClock final : public pc::Clock {
 public:
  BrowserClock();
  int64_t now_us() override;
  int32_t calendar_s() override;
  // Pauses add up to a deadline that the clock sleeps to once it is a few
  // milliseconds ahead: the browser's timers cannot sleep a few microseconds
  // (a palette fade's steps), and a pause rounded up to one timer each
  // would stretch the fade many times over.
  void pause_us(int64_t us) override;

 private:
  int64_t start_us_;
  int64_t deadline_us_ = 0;
};

}  // namespace frontend::web
