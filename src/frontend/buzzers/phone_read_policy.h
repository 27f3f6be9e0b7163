// What a phone's connection may read: at most kMaxPhoneBytesPerSecond bytes
// a second, whatever they hold (presses, pings, frames of nothing), so that
// no phone can keep the server's thread busy; and the count of bytes read,
// by which a message that never ends is seen. A rate policy of Beast's
// basic_stream.
#pragma once

#include <algorithm>
#include <boost/beast/core/rate_policy.hpp>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace frontend::buzzers {

// A phone mashing at the press limit sends about 600 bytes a second.
constexpr std::size_t kMaxPhoneBytesPerSecond = 4096;

class PhoneReadPolicy {
 public:
  uint64_t bytes_read() const { return read_; }

 private:
  friend class boost::beast::rate_policy_access;

  std::size_t available_read_bytes() const noexcept { return remain_; }
  std::size_t available_write_bytes() const noexcept { return std::numeric_limits<std::size_t>::max(); }
  void transfer_read_bytes(std::size_t n) noexcept {
    remain_ -= std::min(n, remain_);
    read_ += n;
  }
  void transfer_write_bytes(std::size_t) noexcept {}
  void on_timer() noexcept { remain_ = kMaxPhoneBytesPerSecond; }

  std::size_t remain_ = kMaxPhoneBytesPerSecond;
  uint64_t read_ = 0;
};

}  // namespace frontend::buzzers
