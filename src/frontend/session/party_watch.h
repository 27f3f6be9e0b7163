// Publishes what the frontends show around the game (PartyView): changed on
// the game's thread by the session, read from any thread by painters, the
// page and the phones.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "frontend/view/party_view.h"

namespace frontend {

class PartyWatch {
 public:
  PartyWatch() : view_(std::make_shared<const PartyView>()) {}
  PartyWatch(const PartyWatch&) = delete;
  PartyWatch& operator=(const PartyWatch&) = delete;

  // Any thread: the latest view (never null).
  std::shared_ptr<const PartyView> view() const {
    std::lock_guard lock(mutex_);
    return view_;
  }

  // Game's thread: `change` edits a copy of the view, which is published
  // (and told to the listeners) when it differs.
  void update(const std::function<void(PartyView&)>& change);

  // Told on the game's thread of each view that differs from the one
  // before. Set before the game runs.
  void on_view(std::function<void(const PartyView&)> listener) { listeners_.push_back(std::move(listener)); }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const PartyView> view_;
  std::vector<std::function<void(const PartyView&)>> listeners_;
};

}  // namespace frontend
