#include "pc/keyboard.h"

#include <chrono>
#include <thread>

#include "pc/clock.h"
#include "pc/exit_status.h"
#include "pc/halt.h"

namespace pc {

namespace {
// How long a poll of an empty queue yields to the host before it answers
// "no key": short while keys are coming, longer once the keyboard has been
// quiet a while, so that a game polling through an idle race costs a small
// fraction of a core. A key pushed during a yield ends it at once, so
// neither length delays a key; they only set how often a polling game looks
// at anything else (the clock) while nothing is typed.
constexpr auto kPollYield = std::chrono::milliseconds(1);
constexpr auto kQuietPollYield = std::chrono::milliseconds(10);
constexpr auto kQuietAfter = std::chrono::milliseconds(250);
// How far the machine's time moves at each poll once no key can come: as
// long as the quiet yield, so an ended input costs no more than an idle one.
constexpr int64_t kEndedPollUs = 10'000;
}  // namespace

void Keyboard::push(KeyCode key) {
  {
    std::lock_guard lock(mutex_);
    if (key.is_extended()) queue_.push_back({0, false});
    queue_.push_back({key.code(), key.is_extended()});
    last_push_ = std::chrono::steady_clock::now();
  }
  arrived_.notify_all();
}

void Keyboard::close_input() {
  {
    std::lock_guard lock(mutex_);
    input_closed_ = true;
  }
  arrived_.notify_all();
}

void Keyboard::power_off(int status, std::string reason) {
  {
    std::lock_guard lock(mutex_);
    powered_off_ = true;
    power_off_status_ = status;
    power_off_reason_ = std::move(reason);
  }
  arrived_.notify_all();
}

bool Keyboard::powered_off() const {
  std::lock_guard lock(mutex_);
  return powered_off_;
}

void Keyboard::discard_pending() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

std::optional<bool> Keyboard::typed_extended(uint8_t code) const {
  std::lock_guard lock(mutex_);
  if (typed_form_[code] == 0) return std::nullopt;
  return typed_form_[code] == 2;
}

std::size_t Keyboard::queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void Keyboard::check_halt_locked() const {
  if (powered_off_) throw MachineHalt{power_off_status_, power_off_reason_};
  if (input_closed_ && queue_.empty()) {
    throw MachineHalt{exit_status::kKeysRanOut, "the keys ran out while the game was waiting for one"};
  }
}

int64_t Keyboard::now_us() const {
  if (clock_ != nullptr) return clock_->now_us();
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void Keyboard::idle_after_input_ended(std::unique_lock<std::mutex>& lock) {
  const int64_t now = now_us();
  if (!ended_since_us_) ended_since_us_ = now;
  if (now - *ended_since_us_ >= kEndedInputGraceUs) {
    throw MachineHalt{exit_status::kKeysRanOut, "the keys ran out and the game went on waiting for one"};
  }
  lock.unlock();
  if (clock_ != nullptr) {
    clock_->pause_us(kEndedPollUs);
  } else {
    std::this_thread::sleep_for(std::chrono::microseconds(kEndedPollUs));
  }
  lock.lock();
}

void Keyboard::wait_real_time(std::unique_lock<std::mutex>& lock, bool waiting) {
  auto ready = [this] { return !queue_.empty() || input_closed_ || powered_off_; };
  if (waiting || poll_waits_for_key_) {
    if (ready()) return;
    game_waiting_.store(true, std::memory_order_release);
    arrived_.wait(lock, ready);
    game_waiting_.store(false, std::memory_order_release);
    if (resumed_ && !queue_.empty()) {
      lock.unlock();
      resumed_();
      lock.lock();
    }
  } else {
    const bool quiet = std::chrono::steady_clock::now() - last_push_ > kQuietAfter;
    arrived_.wait_for(lock, quiet ? kQuietPollYield : kPollYield, ready);
  }
}

void Keyboard::tell_answered(std::unique_lock<std::mutex>& lock, bool waiting) {
  if (!key_taken_ && !waiting) return;
  key_taken_ = false;
  if (!answered_) return;
  lock.unlock();
  answered_();
  lock.lock();
}

bool Keyboard::key_waiting() {
  if (visit_) visit_();
  std::unique_lock lock(mutex_);
  if (powered_off_) check_halt_locked();
  if (!queue_.empty()) return true;
  tell_answered(lock, false);
  if (feed_ != nullptr) {
    // The feed moves its clock on to the next key; this poll still answers
    // "no key", so the game reads the new time before it takes the key.
    lock.unlock();
    feed_->on_empty(*this, false);
    lock.lock();
  } else if (!input_closed_) {
    wait_real_time(lock, false);
  }
  if (powered_off_) check_halt_locked();
  if (!queue_.empty()) return feed_ == nullptr && !poll_waits_for_key_;
  if (input_closed_) idle_after_input_ended(lock);
  return false;
}

uint8_t Keyboard::read_key() {
  if (visit_) visit_();
  std::unique_lock lock(mutex_);
  bool told = false;
  while (queue_.empty() || powered_off_) {
    check_halt_locked();
    if (!told) tell_answered(lock, true);
    told = true;
    if (feed_ != nullptr) {
      lock.unlock();
      feed_->on_empty(*this, true);
      lock.lock();
    } else {
      wait_real_time(lock, true);
    }
  }
  const Queued taken = queue_.front();
  queue_.pop_front();
  // The form is noted as the game takes the code, so that a key's name
  // follows what the game has seen (a title key's Up does not rename an
  // "H" player before the race reads it). No key gives the character 0: a
  // 0 that is no scan code is an extended key's first half.
  if (taken.code != 0 || taken.scan_code) typed_form_[taken.code] = taken.scan_code ? 2 : 1;
  key_taken_ = true;
  if (taken_) {
    lock.unlock();
    taken_(taken.code, taken.scan_code);
  }
  return taken.code;
}

}  // namespace pc
