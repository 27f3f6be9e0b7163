/*
 * Holds, under one mutex, what the server thread learns of phones for the game thread's lobby to
 * read. tokens_ maps each code to its phone's token, wishes_ holds each token's latest wish, and
 * links_ records whether the token is connected. Writes on the server side call wake for the
 * affected code, which reaches wake_ only while the lobby is open. open() returns every stored
 * wish, so the lobby catches up on those made while it was closed.
 */
#include "frontend/buzzers/phone_desk.h"

namespace frontend::buzzers {

void PhoneDesk::wake(uint8_t code) {
  // wake_ runs with mutex_ held, so it must not call back into the desk.
  if (open_ && wake_) wake_(code);
}

void PhoneDesk::arrived(uint8_t code, const std::string& token) {
  std::lock_guard lock(mutex_);
  // A code taken over by another phone now points at that phone; wishes stay keyed by token.
  tokens_[code] = token;
  links_[token] = true;
  // A guest's card shows the phone back on the line.
  if (const auto w = wishes_.find(token); w != wishes_.end()) {
    // The wish follows its phone to the code it holds now.
    w->second.code = code;
    wake(code);
  }
}

void PhoneDesk::gone(const std::string& token) {
  std::lock_guard lock(mutex_);
  links_[token] = false;
  // Only a phone that has made a wish wakes the lobby, through the code recorded in that wish.
  if (const auto w = wishes_.find(token); w != wishes_.end()) wake(w->second.code);
}

void PhoneDesk::wish(uint8_t code, const std::string& token, std::string name, bool in) {
  std::lock_guard lock(mutex_);
  tokens_[code] = token;
  // Replaces any earlier wish of the same token.
  wishes_[token] = PhoneWish{code, token, std::move(name), in};
  wake(code);
}

std::vector<PhoneWish> PhoneDesk::open() {
  std::lock_guard lock(mutex_);
  open_ = true;
  std::vector<PhoneWish> all;
  // Returned in token order, not in the order the wishes came.
  for (const auto& [token, w] : wishes_) all.push_back(w);
  return all;
}

void PhoneDesk::close() {
  std::lock_guard lock(mutex_);
  open_ = false;
}

bool PhoneDesk::is_phone(uint8_t code) const {
  std::lock_guard lock(mutex_);
  return tokens_.contains(code);
}

std::optional<PhoneWish> PhoneDesk::wish_of(uint8_t code) const {
  std::lock_guard lock(mutex_);
  const auto t = tokens_.find(code);
  if (t == tokens_.end()) return std::nullopt;
  const auto w = wishes_.find(t->second);
  if (w == wishes_.end()) return std::nullopt;
  return w->second;
}

bool PhoneDesk::connected(const std::string& token) const {
  std::lock_guard lock(mutex_);
  const auto l = links_.find(token);
  return l != links_.end() && l->second;
}

}  // namespace frontend::buzzers
