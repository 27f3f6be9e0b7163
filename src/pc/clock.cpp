/*
 * Two Clock implementations. RealClock counts from its own construction on the host's steady clock
 * and really sleeps. VirtualClock keeps a counter under a mutex that only pauses and advance_to_us
 * move, and calls its listeners after each move.
 */
#include "pc/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace pc {

namespace {
int64_t steady_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RealClock::RealClock() : start_us_(steady_us()) {}

int64_t RealClock::now_us() { return steady_us() - start_us_; }

int32_t RealClock::calendar_s() { return static_cast<int32_t>(std::time(nullptr)); }

void RealClock::pause_us(int64_t us) {
  if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

VirtualClock::VirtualClock(int32_t start_calendar_s) : start_calendar_s_(start_calendar_s) {}

int64_t VirtualClock::now_us() {
  std::lock_guard lock(mutex_);
  return now_us_;
}

int32_t VirtualClock::calendar_s() {
  std::lock_guard lock(mutex_);
  // Whole seconds elapsed are added to the start: 2,500,000 us after start gives start + 2.
  return start_calendar_s_ + static_cast<int32_t>(now_us_ / 1'000'000);
}

void VirtualClock::pause_us(int64_t us) {
  if (us > 0) advance_to_us(now_us() + us);
}

void VirtualClock::advance_to_us(int64_t t_us) {
  // Listeners are copied under the lock and called after it is released, so a listener may call
  // now_us, on_advance or remove_listener without deadlocking.
  std::vector<std::pair<int, std::function<void(int64_t)>>> listeners;
  {
    std::lock_guard lock(mutex_);
    // A time equal to or before the current one changes nothing and calls no listener, so time
    // never goes back.
    if (t_us <= now_us_) return;
    now_us_ = t_us;
    listeners = listeners_;
  }
  for (auto& [id, listener] : listeners) listener(t_us);
}

int VirtualClock::on_advance(std::function<void(int64_t)> listener) {
  std::lock_guard lock(mutex_);
  listeners_.emplace_back(next_listener_id_, std::move(listener));
  return next_listener_id_++;
}

void VirtualClock::remove_listener(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace pc
