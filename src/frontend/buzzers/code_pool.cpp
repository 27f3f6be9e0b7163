#include "frontend/buzzers/code_pool.h"

#include <algorithm>
#include <stdexcept>

#include "frontend/keys/buzzer_codes.h"

namespace frontend::buzzers {

CodePool::CodePool(int size) {
  if (size < 1 || size > kBuzzerCodes) throw std::invalid_argument("CodePool: 1 to 48 codes");
  slots_.resize(static_cast<std::size_t>(size));
}

std::optional<uint8_t> CodePool::claim(const std::string& identity) {
  std::lock_guard lock(mutex_);
  Slot* chosen = nullptr;
  for (Slot& s : slots_) {
    if (s.identity == identity) {
      chosen = &s;
      break;
    }
  }
  if (chosen == nullptr) {
    const auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.identity.empty(); });
    if (free != slots_.end()) chosen = &*free;
  }
  if (chosen == nullptr) {
    for (Slot& s : slots_) {
      if (!s.present && (chosen == nullptr || s.left_at < chosen->left_at)) chosen = &s;
    }
  }
  if (chosen == nullptr) return std::nullopt;
  chosen->identity = identity;
  chosen->present = true;
  return buzzer_code(static_cast<int>(chosen - slots_.data()));
}

void CodePool::release(const std::string& identity) {
  std::lock_guard lock(mutex_);
  for (Slot& s : slots_) {
    if (s.identity == identity && s.present) {
      s.present = false;
      s.left_at = ++leaves_;
    }
  }
}

int CodePool::present() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.present; }));
}

}  // namespace frontend::buzzers
