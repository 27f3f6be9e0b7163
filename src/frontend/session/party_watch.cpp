#include "frontend/session/party_watch.h"

namespace frontend {

void PartyWatch::update(const std::function<void(PartyView&)>& change) {
  // Only the game's thread writes the view: it is read here unlocked.
  PartyView next = *view_;
  change(next);
  if (next == *view_) return;
  auto fresh = std::make_shared<const PartyView>(std::move(next));
  {
    std::lock_guard lock(mutex_);
    view_ = fresh;
  }
  for (const auto& listener : listeners_) listener(*fresh);
}

}  // namespace frontend
