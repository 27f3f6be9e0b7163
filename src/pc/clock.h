// The PC's clocks: the calendar clock in whole seconds (what the game reads
// as the time of day), a monotonic time for pauses, and the pause itself.
//
// Two kinds: RealClock follows the host; VirtualClock only moves when the
// machine pauses or waits for a key, so a scripted run is deterministic and
// takes no real time.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace pc {

class Clock {
 public:
  virtual ~Clock() = default;
  // Microseconds since the machine was switched on.
  virtual int64_t now_us() = 0;
  // The calendar clock in whole seconds.
  virtual int32_t calendar_s() = 0;
  virtual void pause_us(int64_t us) = 0;
  void pause_ms(int64_t ms) { pause_us(ms * 1000); }
};

class RealClock final : public Clock {
 public:
  RealClock();
  int64_t now_us() override;
  int32_t calendar_s() override;
  void pause_us(int64_t us) override;

 private:
  int64_t start_us_;
};

class VirtualClock final : public Clock {
 public:
  // Starts on a whole second of the calendar, so the game's first reading of
  // the seconds is exact.
  explicit VirtualClock(int32_t start_calendar_s = 1'000'000'000);
  int64_t now_us() override;
  int32_t calendar_s() override;
  void pause_us(int64_t us) override;

  // Moves time forward (never back) and tells the listeners.
  void advance_to_us(int64_t t_us);
  // Listeners run after each advance with the new time; the headless sound
  // output renders the card up to it. The id removes the listener again.
  int on_advance(std::function<void(int64_t now_us)> listener);
  void remove_listener(int id);

 private:
  std::mutex mutex_;
  int64_t now_us_ = 0;
  int32_t start_calendar_s_;
  std::vector<std::pair<int, std::function<void(int64_t)>>> listeners_;
  int next_listener_id_ = 0;
};

}  // namespace pc
