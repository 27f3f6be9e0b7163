/*
 * Keeps one slot per code: slot i stands for buzzer_code(i) and remembers which identity holds it,
 * whether that identity is present, when it last left, and whether its code is a player's key.
 * choose picks a slot in this order: the identity's own slot, then a slot never given out, then
 * the absent non-player slot that left earliest. claim takes that slot and marks it present, peek
 * only reports it, and release marks it absent and stamps it with the next leave number. Every
 * public method takes mutex_, which choose expects its caller to hold.
 */
#include "frontend/buzzers/code_pool.h"

#include <algorithm>
#include <stdexcept>

#include "frontend/keys/buzzer_codes.h"

namespace frontend::buzzers {

CodePool::CodePool(int size) {
  // The range check keeps every slot index a valid argument for buzzer_code.
  if (size < 1 || size > kBuzzerCodes) throw std::invalid_argument("CodePool: 1 to 48 codes");
  slots_.resize(static_cast<std::size_t>(size));
}

std::optional<std::size_t> CodePool::choose(const std::string& identity) const {
  const auto index = [this](auto it) { return static_cast<std::size_t>(it - slots_.begin()); };
  const auto own = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.identity == identity; });
  if (own != slots_.end()) return index(own);
  const auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.identity.empty(); });
  if (free != slots_.end()) return index(free);
  // Only absent slots that are not a player's key can be taken over, and the one with the smallest
  // left_at wins: slots left at 3 and 7 give 3. With none, the result is nothing.
  std::optional<std::size_t> chosen;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (!s.present && !s.players && (!chosen || s.left_at < slots_[*chosen].left_at)) chosen = i;
  }
  return chosen;
}

std::optional<uint8_t> CodePool::claim(const std::string& identity) {
  std::lock_guard lock(mutex_);
  const auto chosen = choose(identity);
  if (!chosen) return std::nullopt;
  // Overwriting the identity hands the slot over, so the old holder's next claim goes through
  // choose like a newcomer's.
  slots_[*chosen].identity = identity;
  slots_[*chosen].present = true;
  return buzzer_code(static_cast<int>(*chosen));
}

std::optional<uint8_t> CodePool::peek(const std::string& identity) const {
  std::lock_guard lock(mutex_);
  const auto chosen = choose(identity);
  if (!chosen) return std::nullopt;
  return buzzer_code(static_cast<int>(*chosen));
}

void CodePool::release(const std::string& identity) {
  std::lock_guard lock(mutex_);
  for (Slot& s : slots_) {
    if (s.identity == identity && s.present) {
      s.present = false;
      // The counter only grows, so the first release stamps 1 and a smaller stamp always means
      // longer away. Releasing an identity already absent leaves its stamp unchanged.
      s.left_at = ++leaves_;
    }
  }
}

bool CodePool::knows(const std::string& identity) const {
  std::lock_guard lock(mutex_);
  // An identity stays in its slot while away, so this is still true after release, until another
  // identity takes the slot over.
  return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.identity == identity; });
}

void CodePool::keep_for_players(const std::vector<uint8_t>& keys) {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const uint8_t code = buzzer_code(static_cast<int>(i));
    // Every flag is recomputed, so a code that drops out of `keys` loses its protection; keys that
    // are not this pool's codes match no slot.
    slots_[i].players = std::find(keys.begin(), keys.end(), code) != keys.end();
  }
}

bool CodePool::is_players(uint8_t code) const {
  std::lock_guard lock(mutex_);
  const auto number = buzzer_number(code);
  // A code that is not a buzzer code, or that lies beyond this pool's size, gives false.
  return number && *number < static_cast<int>(slots_.size()) && slots_[static_cast<std::size_t>(*number)].players;
}

int CodePool::present() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.present; }));
}

}  // namespace frontend::buzzers
