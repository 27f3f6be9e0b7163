/*
 * Turns gamepad events into buzzer codes shared through a CodePool. plugged gives each new
 * instance an identity that stays the same across replugs and claims a code for it; unplugged
 * releases that claim and forgets the pad. button_down and button_up keep a bitmask of the pad's
 * held buzzing buttons. Every call looks the pad up by instance, so button events for an instance
 * not plugged are ignored.
 */
#include "frontend/buzzers/pad_buzzers.h"

#include <algorithm>

#include "frontend/buzzers/code_pool.h"

namespace frontend {

bool buzzes(PadButton button) {
  switch (button) {
    case PadButton::A:
    case PadButton::B:
    case PadButton::X:
    case PadButton::Y:
    case PadButton::LeftShoulder:
    case PadButton::RightShoulder:
      return true;
    default:
      return false;
  }
}

PadBuzzers::PadBuzzers(buzzers::CodePool& codes) : codes_(codes) {}

PadBuzzers::Pad* PadBuzzers::find(int instance) {
  const auto it = std::find_if(pads_.begin(), pads_.end(), [instance](const Pad& p) { return p.instance == instance; });
  return it == pads_.end() ? nullptr : &*it;
}

std::optional<uint8_t> PadBuzzers::plugged(int instance, const std::string& guid, const std::string& serial) {
  // A repeated plugged call for the same instance returns the code it already holds and claims
  // nothing new.
  if (Pad* known = find(instance)) return known->code;
  Pad pad;
  pad.instance = instance;
  // The serial where the pad has one; the place among its like in any case,
  // as cheap pads may all report the same serial.
  const std::string base = "pad:" + guid + (serial.empty() ? "" : "/" + serial) + "#";
  const auto taken = [this](const std::string& identity) {
    return std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.identity == identity; });
  };
  // Takes the lowest free k: with "pad:G#1" present, an identical second pad gets "pad:G#2". If
  // the first pad leaves and returns, "#1" is free again.
  for (int k = 1;; ++k) {
    pad.identity = base + std::to_string(k);
    if (!taken(pad.identity)) break;
  }
  // claim may give no code; the pad is kept anyway so its buttons are still tracked.
  pad.code = codes_.claim(pad.identity);
  pads_.push_back(pad);
  return pad.code;
}

void PadBuzzers::unplugged(int instance) {
  const auto it = std::find_if(pads_.begin(), pads_.end(), [instance](const Pad& p) { return p.instance == instance; });
  if (it == pads_.end()) return;
  // Only a pad that received a code releases one.
  if (it->code) codes_.release(it->identity);
  pads_.erase(it);
}

std::optional<uint8_t> PadBuzzers::button_down(int instance, PadButton button) {
  Pad* pad = find(instance);
  if (pad == nullptr || !buzzes(button)) return std::nullopt;
  const bool was_up = pad->held == 0;
  // Only buzzing buttons reach this shift, the highest being RightShoulder (10), so the bit fits
  // in 32.
  pad->held |= 1u << static_cast<unsigned>(button);
  // Only the pad's change from no button held to one held yields the code: with A held, pressing B
  // returns nothing.
  if (!was_up) return std::nullopt;
  return pad->code;
}

void PadBuzzers::button_up(int instance, PadButton button) {
  if (Pad* pad = find(instance)) pad->held &= ~(1u << static_cast<unsigned>(button));
}

}  // namespace frontend
