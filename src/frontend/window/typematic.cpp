#include "frontend/window/typematic.h"

namespace frontend {

void Typematic::press(int key, std::vector<pc::KeyCode> codes, int64_t now_us) {
  held_ = enabled_ && !codes.empty();
  key_ = key;
  codes_ = std::move(codes);
  pressed_us_ = now_us;
  repeats_done_ = 0;
}

void Typematic::release(int key) {
  if (held_ && key == key_) held_ = false;
}

void Typematic::release_all() { held_ = false; }

std::optional<int64_t> Typematic::next_due_us() const {
  if (!held_) return std::nullopt;
  return pressed_us_ + rate_.delay_us + repeats_done_ * rate_.period_us;
}

std::vector<std::vector<pc::KeyCode>> Typematic::due(int64_t now_us) {
  std::vector<std::vector<pc::KeyCode>> out;
  if (!held_ || *next_due_us() > now_us) return out;
  // One repeat per call: a frontend that was held up (a window being
  // dragged) does not get a burst of stale repeats, it picks up the rhythm.
  out.push_back(codes_);
  ++repeats_done_;
  while (*next_due_us() <= now_us) ++repeats_done_;
  return out;
}

}  // namespace frontend
