// The BIOS keyboard: a queue of key codes as the game reads them.
//
// A character is one code; an extended key (arrows, F-keys ...) is the code
// 0 followed by its scan code (see key_code.h). The queue never drops a
// press, unlike the BIOS's 15-key buffer: a party mashing 20 keys must have
// every hit counted.
//
// Frontends push key presses from any thread. When the game finds the queue empty,
// what happens depends on the feed: a real-time feed waits briefly for input
// (so a polling game does not spin a host core); a scripted feed moves its
// virtual clock on to the next key.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "pc/key_code.h"

namespace pc {

class Clock;
class Keyboard;

// Called by the keyboard, on the game's thread, when the game finds the queue
// empty. `waiting` is true for a read that must deliver a key, false for a
// poll. It may push keys, wait, or throw MachineHalt when no key can come.
class KeyFeed {
 public:
  virtual ~KeyFeed() = default;
  virtual void on_empty(Keyboard& keyboard, bool waiting) = 0;
};

class Keyboard {
 public:
  // Producer side, thread-safe: a key press, as the codes the game reads.
  void push(KeyCode key);
  // No key will come any more (end of the key script or of standard input).
  // Once the queue is empty, a read ends the run with status 3: the game
  // waits for a key that cannot come. A poll answers "no key" and lets the
  // machine's time run on, so a game that can end by itself (a race with
  // nobody left in it) does; a game still polling kEndedInputGraceUs of the
  // machine's time later is waiting for keys all the same, and stops with
  // status 3 too.
  void close_input();
  static constexpr int64_t kEndedInputGraceUs = 5'000'000;
  // Ends the run at the game's next keyboard access (window closed), with
  // `status` and `reason` (said on standard error when not empty).
  void power_off(int status, std::string reason = {});
  // The machine has been switched off (see power_off): a pause of the
  // host's own on the game's thread may end early.
  bool powered_off() const;

  // Game side: the BIOS services.
  bool key_waiting();  // never waits longer than a short yield (see keyboard.cpp)
  uint8_t read_key();  // waits; no echo

  // With no feed, the keyboard waits on its own queue (real time).
  void set_feed(KeyFeed* feed) { feed_ = feed; }
  // The machine's clock, which a poll of an ended input lets run; without
  // one, the host's.
  void set_clock(Clock* clock) { clock_ = clock; }

  // Real time only: a poll that finds the queue empty waits until a key
  // comes (or the input ends, or the machine is switched off), then still
  // answers "no key", as a scripted feed does, so that the game reads the
  // time before it takes the key. For a game in which nothing changes
  // without a key (the race), an idle poll then costs nothing at all.
  void set_poll_waits_for_key(bool on) { poll_waits_for_key_ = on; }

  // Told on the game's thread each time the game comes to the keyboard (a
  // poll or a read), before anything else: what the game did with the keys
  // it took is done, and nothing it keeps changes until it goes on. The
  // frontends' view of the race is taken here. Set before the game runs.
  void on_visit(std::function<void()> listener) { visit_ = std::move(listener); }
  // Told on the game's thread when the game comes to the keyboard and finds
  // no key, having taken keys since it last did (it has answered them), or
  // to wait for one (nothing changes until a key comes): what it shows is
  // worth a look now. Set before the game runs.
  void on_answered(std::function<void()> listener) { answered_ = std::move(listener); }
  // Told on the game's thread when a wait for a key (a read, or a poll that
  // waits) has ended with a key: the game is busy again. Set before the game
  // runs.
  void on_resumed(std::function<void()> listener) { resumed_ = std::move(listener); }
  // The game is inside a wait for a key, in real time: until a key comes,
  // nothing it shows or plays changes because of it.
  bool game_waiting() const { return game_waiting_.load(std::memory_order_acquire); }

  // Told on the game's thread of every code the game takes, just after it
  // left the queue and before the game sees it, with how it was typed:
  // `scan_code` is set for an extended key's scan code (the code after its
  // 0), clear for a character and for the 0 itself. The race record watches
  // the race through here without touching the game. Set before the game
  // runs.
  using KeyTaken = std::function<void(uint8_t code, bool scan_code)>;
  void on_key_taken(KeyTaken listener) { taken_ = std::move(listener); }

  std::size_t queued() const;
  // Drops every code still waiting (what players typed after the game ended).
  void discard_pending();

  // How `code` was last typed, as the game last took it: as an extended
  // key's scan code (true) or as a character (false); nothing when the game
  // never took it. The BIOS buffer kept
  // both bytes of every key, so a resident program could tell F11 (0, 85h)
  // from "\x85" (85h) where the game keeps one byte; the legend names the
  // players' keys this way.
  std::optional<bool> typed_extended(uint8_t code) const;

 private:
  void check_halt_locked() const;
  void wait_real_time(std::unique_lock<std::mutex>& lock, bool waiting);
  void tell_answered(std::unique_lock<std::mutex>& lock, bool waiting);
  void idle_after_input_ended(std::unique_lock<std::mutex>& lock);
  int64_t now_us() const;

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  struct Queued {
    uint8_t code;
    bool scan_code;  // the second code of an extended key
  };
  std::deque<Queued> queue_;
  std::array<uint8_t, 256> typed_form_{};            // 0: never typed, 1: a character, 2: an extended key
  std::chrono::steady_clock::time_point last_push_;  // of the last key
  bool input_closed_ = false;
  bool powered_off_ = false;
  int power_off_status_ = 0;
  std::string power_off_reason_;
  KeyFeed* feed_ = nullptr;
  Clock* clock_ = nullptr;
  std::optional<int64_t> ended_since_us_;  // first poll that found no key would come
  bool poll_waits_for_key_ = false;
  bool key_taken_ = false;  // since the queue was last found empty
  std::function<void()> visit_;
  std::function<void()> answered_;
  std::function<void()> resumed_;
  std::atomic<bool> game_waiting_{false};
  KeyTaken taken_;
};

}  // namespace pc
