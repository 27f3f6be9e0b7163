/*
 * Limits wrong join codes at two levels: a table of per-address records that block an address for
 * a while, and one RateWindow over all addresses together. wait combines the two limits, failed
 * records a wrong code and returns a line for the host when there is one, and succeeded forgets an
 * address.
 */
#include "frontend/buzzers/join_guard.h"

#include <algorithm>

namespace frontend::buzzers {

namespace {

std::string seconds_text(JoinGuard::Clock::duration d) {
  // Truncates to whole seconds: 1500 ms gives "1 second".
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
  return std::to_string(s) + (s == 1 ? " second" : " seconds");
}

}  // namespace

JoinGuard::JoinGuard() : overall_(kOverallFailures, kOverallWindow) {}

JoinGuard::Clock::duration JoinGuard::wait(const std::string& address, bool known, Clock::time_point now) const {
  Clock::duration wait{};
  if (const auto it = addresses_.find(address); it != addresses_.end() && it->second.blocked_until > now) {
    wait = it->second.blocked_until - now;
  }
  // The result is the larger of the two waits: an address blocked 3 s more while the overall limit
  // asks 1 s waits 3 s.
  if (!known) wait = std::max(wait, overall_.wait(now));
  return wait;
}

std::optional<std::string> JoinGuard::failed(const std::string& address, Clock::time_point now) {
  ++failures_;
  // Comparing the wait before and after allow() detects the very failure that closes the overall
  // window, and the host is told of that at most once a minute.
  const bool overall_was_open = overall_.wait(now) == Clock::duration::zero();
  overall_.allow(now);
  std::optional<std::string> line;
  if (overall_was_open && overall_.wait(now) > Clock::duration::zero() &&
      (!overall_told_ || now - *overall_told_ >= std::chrono::minutes(1))) {
    overall_told_ = now;
    line = "phones: wrong join codes come too fast (" + std::to_string(failures_) +
           " in all); new phones wait a little before they are checked";
  }
  if (addresses_.size() >= kMaxAddresses && !addresses_.contains(address)) {
    // Expired records, including those of addresses never blocked, are dropped. If the table is
    // still full, the failure counts only toward the overall window.
    std::erase_if(addresses_, [now](const auto& entry) { return entry.second.blocked_until <= now; });
    if (addresses_.size() >= kMaxAddresses) return line;  // the overall limit still holds
  }
  Record& r = addresses_[address];
  ++r.failures;
  std::optional<std::string> own;
  if (r.failures == 1) {
    own = "phones: a wrong join code from " + address;
  } else if (r.failures >= kFreeFailures) {
    // Wait grows from the third failure: 3 gives 1 s, 4 gives 2 s, 5 gives 4 s, and 12 would give
    // 512 s but is capped at 300 s. The second failure is neither reported nor blocked. Capping
    // the shift at 20 keeps it from overflowing.
    const int doublings = std::min(r.failures - kFreeFailures, 20);
    const Clock::duration wait = std::min<Clock::duration>(kFirstWait * (int64_t{1} << doublings), kLongestWait);
    r.blocked_until = now + wait;
    own = "phones: " + std::to_string(r.failures) + " wrong join codes from " + address + "; it waits " +
          seconds_text(wait) + " before its next is checked";
  }
  // Wrong codes from everywhere at once matter more than one address's.
  return line ? line : own;
}

// The whole record goes, so the next failure is reported again as a first one. The overall window
// and the running total are left as they were.
void JoinGuard::succeeded(const std::string& address) { addresses_.erase(address); }

}  // namespace frontend::buzzers
