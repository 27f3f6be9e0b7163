#include "frontend/web/browser_clock.h"

#include <emscripten.h>

#include <ctime>

#include "frontend/web/browser_wait.h"

namespace frontend::web {

namespace {
// Sleeps once the pauses owe this much; a deadline further behind than
// kForgetBehindUs (the game did something else since) starts afresh.
constexpr int64_t kSleepAheadUs = 2'000;
constexpr int64_t kForgetBehindUs = 50'000;

int64_t page_time_us() { return static_cast<int64_t>(emscripten_get_now() * 1000.0); }
}  // namespace

BrowserClock::BrowserClock() : start_us_(page_time_us()) {}

int64_t BrowserClock::now_us() { return page_time_us() - start_us_; }

int32_t BrowserClock::calendar_s() { return static_cast<int32_t>(std::time(nullptr)); }

void BrowserClock::pause_us(int64_t us) {
  if (us <= 0) return;
  const int64_t now = now_us();
  if (deadline_us_ < now - kForgetBehindUs) deadline_us_ = now;
  deadline_us_ += us;
  const int64_t ahead_us = deadline_us_ - now;
  if (ahead_us < kSleepAheadUs) return;
  tell_page_paused();
  sleep_ms(static_cast<int>(ahead_us / 1000));
}

}  // namespace frontend::web
