// Wrong join codes: how fast they may be tried, so that the code cannot be
// found by trying them all.
//
// Each address may give a few wrong codes; beyond them it waits before its
// code is checked again, twice as long after each further wrong one (1 s,
// 2 s, 4 s ... up to five minutes). All addresses together may give at most
// kOverallFailures wrong codes in kOverallWindow: beyond that, a phone the
// server does not know yet waits too (one it knows, by its token, does not).
// A right code from an address forgives its wrong ones.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "frontend/buzzers/rate_window.h"

namespace frontend::buzzers {

constexpr int kFreeFailures = 3;
constexpr auto kFirstWait = std::chrono::seconds(1);
constexpr auto kLongestWait = std::chrono::minutes(5);
constexpr std::size_t kOverallFailures = 10;
constexpr auto kOverallWindow = std::chrono::seconds(5);

class JoinGuard {
 public:
  using Clock = std::chrono::steady_clock;

  JoinGuard();

  // How long `address` must still wait before its code is checked; zero
  // when it may try now. `known` is a phone that has joined before.
  Clock::duration wait(const std::string& address, bool known, Clock::time_point now) const;

  // A wrong code from `address`. Returns a line for the host when worth
  // telling: the first wrong code from an address, and each time it is made
  // to wait longer, and when wrong codes come too fast overall.
  std::optional<std::string> failed(const std::string& address, Clock::time_point now);
  // The right code from `address`.
  void succeeded(const std::string& address);

  uint64_t failures() const { return failures_; }

 private:
  struct Record {
    int failures = 0;
    Clock::time_point blocked_until{};
  };
  // Addresses remembered at most; beyond it, those no longer waiting are forgotten.
  static constexpr std::size_t kMaxAddresses = 4096;

  std::map<std::string, Record> addresses_;
  RateWindow overall_;
  uint64_t failures_ = 0;
  std::optional<Clock::time_point> overall_told_;
};

}  // namespace frontend::buzzers
