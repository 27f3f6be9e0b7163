/*
 * Keeps the times of the last `limit` events let through in a ring; `allow` and `wait` both judge
 * by the oldest of them, at `next_`, against the window.
 */
#include "frontend/buzzers/rate_window.h"

#include <stdexcept>

namespace frontend::buzzers {

RateWindow::RateWindow(std::size_t limit, Clock::duration window) : times_(limit), window_(window) {
  // A limit of zero would leave an empty ring and a modulo by zero in `allow`.
  if (limit == 0) throw std::invalid_argument("RateWindow: a limit of at least one event");
}

bool RateWindow::allow(Clock::time_point now) {
  // Once the ring is full, its next slot holds the oldest event let through.
  if (count_ == times_.size() && now - times_[next_] < window_) return false;
  times_[next_] = now;
  next_ = (next_ + 1) % times_.size();
  if (count_ < times_.size()) ++count_;
  return true;
}

RateWindow::Clock::duration RateWindow::wait(Clock::time_point now) const {
  if (count_ < times_.size()) return Clock::duration::zero();
  const Clock::duration since_oldest = now - times_[next_];
  return since_oldest >= window_ ? Clock::duration::zero() : window_ - since_oldest;
}

}  // namespace frontend::buzzers
