// The phones' buzzer server on the loopback interface, for the tests that
// join it with WebSocket clients as phones: a server with a known join
// code, and ways to wait for its counts and read what reached the keyboard.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/buzzers/buzzer_server.h"
#include "frontend/buzzers/code_pool.h"
#include "pc/keyboard.h"
#include "support/phone_client.h"

namespace frontend::buzzers::testing_fixture {

using testing_support::HttpAnswer;
using testing_support::phone_target;
using testing_support::phone_token;
using testing_support::PhoneClient;
using testing_support::PhoneFrom;

inline constexpr const char* kCode = "482915";

inline std::string welcome(int buzzer) { return R"({"buzzer":)" + std::to_string(buzzer) + R"(,"t":"welcome"})"; }

class BuzzerServerTest : public testing::Test {
 protected:
  BuzzerServerTest() : server_(config(), keyboard_, codes_) {}

  ServerConfig config() {
    ServerConfig c;
    c.report = [this](const std::string& line) {
      std::lock_guard lock(lines_mutex_);
      lines_.push_back(line);
    };
    c.bind_address = "127.0.0.1";
    c.port = 0;
    c.join_code = kCode;
    c.public_host = "127.0.0.1";
    return c;
  }

  // Phone `n` (its own token), from `address` on the loopback network.
  std::unique_ptr<PhoneClient> join(int n, const std::string& address = "127.0.0.1") {
    return std::make_unique<PhoneClient>(server_.port(), phone_target(kCode, phone_token(n)), PhoneFrom{address, {}});
  }

  // Waits (a few seconds at most) until the server's counts satisfy `done`.
  template <class Done>
  ServerStats wait_for(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    ServerStats s = server_.stats();
    while (!done(s) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      s = server_.stats();
    }
    return s;
  }

  // The second bytes of every extended key in the keyboard's queue.
  std::vector<uint8_t> queued_buzzers() {
    std::vector<uint8_t> codes;
    while (keyboard_.queued() >= 2) {
      EXPECT_EQ(keyboard_.read_key(), 0);
      codes.push_back(keyboard_.read_key());
    }
    return codes;
  }

  static uint64_t presses_of(const ServerStats& s, uint8_t code) {
    for (const PhoneCount& c : s.phones) {
      if (c.code == code) return c.presses;
    }
    return 0;
  }

  std::vector<std::string> lines() {
    std::lock_guard lock(lines_mutex_);
    return lines_;
  }

  std::mutex lines_mutex_;
  std::vector<std::string> lines_;  // told to the host
  pc::Keyboard keyboard_;
  CodePool codes_{48};
  BuzzerServer server_;
};

}  // namespace frontend::buzzers::testing_fixture
