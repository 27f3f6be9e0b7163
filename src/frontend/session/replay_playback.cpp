#include "frontend/session/replay_playback.h"

#include <algorithm>

#include "pc/clock.h"
#include "pc/keyboard.h"

namespace frontend {

namespace {

// How often a wait looks at the keyboard: a key ends the replay within it.
constexpr int64_t kKeyCheckUs = 10'000;

// Waits until `due_us` on `clock`; false when a key came first (it is
// taken) or the keyboard was switched off.
bool wait_until(int64_t due_us, pc::Clock& clock, pc::Keyboard& keyboard) {
  for (;;) {
    if (keyboard.powered_off()) return false;
    if (keyboard.queued() > 0) {
      keyboard.discard_pending();  // an extended key is two codes: both go
      return false;
    }
    const int64_t now_us = clock.now_us();
    if (now_us >= due_us) return true;
    clock.pause_us(std::min(due_us - now_us, kKeyCheckUs));
  }
}

}  // namespace

void play_replay(const std::vector<ReplayFrame>& frames, pc::Clock& clock, pc::Keyboard& keyboard, PartyWatch& watch) {
  if (frames.empty()) return;
  const auto before = watch.view();
  const int64_t start_us = clock.now_us();
  const int64_t first_ms = frames.front().race_ms;
  bool watched = true;
  for (const ReplayFrame& frame : frames) {
    const int64_t due_us = start_us + (frame.race_ms - first_ms) * 1000 * kReplaySlowdown;
    watched = wait_until(due_us, clock, keyboard);
    if (!watched) break;
    watch.update([&frame](PartyView& view) {
      view.stage = PartyStage::Replay;
      view.picture = frame.picture;
      view.replay_clock_ms = frame.race_ms;
      view.replay_hits = frame.hits;
      view.prompt = kReplayPrompt;
    });
  }
  if (watched) wait_until(clock.now_us() + kReplayHoldUs, clock, keyboard);
  watch.update([&before](PartyView& view) {
    view.stage = before->stage;
    view.picture = before->picture;
    view.replay_clock_ms = before->replay_clock_ms;
    view.replay_hits = before->replay_hits;
    view.prompt = before->prompt;
  });
}

}  // namespace frontend
