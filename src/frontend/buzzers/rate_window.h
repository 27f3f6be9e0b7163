// At most `limit` events in any span of `window`: a sliding window over the
// times of the last `limit` events it let through. Fixed memory, whatever
// the rate it is offered.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

namespace frontend::buzzers {

class RateWindow {
 public:
  using Clock = std::chrono::steady_clock;

  RateWindow(std::size_t limit, Clock::duration window);

  // True, and the event counted, when it keeps within the limit.
  bool allow(Clock::time_point now);
  // How long until an event would be let through; zero when one would now.
  Clock::duration wait(Clock::time_point now) const;

 private:
  std::vector<Clock::time_point> times_;  // a ring of the last events let through
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  Clock::duration window_;
};

}  // namespace frontend::buzzers
