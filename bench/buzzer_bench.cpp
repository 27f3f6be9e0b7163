// Phones as buzzers, on the loopback interface: the buzzer server with real
// WebSocket clients, the PC's keyboard drained by a thread as the game
// drains it.
//
// BM_PhonePressToKeyboard: from a press written on a phone's socket to its
// key read from the keyboard's queue (median, 99th percentile, worst), 20
// phones pressing in turn, 100 presses a second in all.
// BM_TwentyPhonesMashing: 20 phones at 15 presses a second each; the server
// thread's processor time as a share of one core, and the process's
// resident memory before and after.
// BM_OnePhoneFlooding: one phone sending 90 presses a second (three times
// the press limit, below the message rate that disconnects it) beside 19
// mashing: what is dropped, and the memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "frontend/keys/buzzer_codes.h"
#include "frontend/buzzers/buzzer_server.h"
#include "frontend/buzzers/code_pool.h"
#include "pc/halt.h"
#include "pc/keyboard.h"
#include "support/phone_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using frontend::buzzers::BuzzerServer;
using frontend::buzzers::CodePool;
using frontend::buzzers::ServerConfig;
using testing_support::PhoneClient;

constexpr const char* kCode = "482915";

double resident_mb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// A server on loopback, 20 phones joined, and a thread that reads every key
// as the game would, noting when each buzzer's key came out of the queue.
struct Party {
  pc::Keyboard keyboard;
  CodePool codes{48};
  std::unique_ptr<BuzzerServer> server;
  std::vector<std::unique_ptr<PhoneClient>> phones;
  std::atomic<int> keys_read{0};
  std::vector<Clock::time_point> read_at = std::vector<Clock::time_point>(100000);
  std::thread reader;

  explicit Party(int count) {
    ServerConfig config;
    config.bind_address = "127.0.0.1";
    config.port = 0;
    config.join_code = kCode;
    config.public_host = "127.0.0.1";
    server = std::make_unique<BuzzerServer>(config, keyboard, codes);
    for (int i = 0; i < count; ++i) {
      phones.push_back(std::make_unique<PhoneClient>(server->port(),
                                                     testing_support::phone_target(kCode, testing_support::phone_token(i))));
      phones.back()->receive();  // the welcome
    }
    reader = std::thread([this] {
      try {
        for (;;) {
          if (keyboard.read_key() != 0) continue;
          keyboard.read_key();
          // The time first, then the count that makes it visible.
          const int n = keys_read.load();
          if (n < static_cast<int>(read_at.size())) read_at[static_cast<std::size_t>(n)] = Clock::now();
          keys_read.store(n + 1);
        }
      } catch (const pc::MachineHalt&) {
      }
    });
  }
  ~Party() {
    phones.clear();
    server.reset();
    keyboard.power_off(0);
    reader.join();
  }
  bool all_open() const {
    return std::all_of(phones.begin(), phones.end(), [](const auto& p) { return p->open(); });
  }
};

void sleep_until(Clock::time_point t) { std::this_thread::sleep_until(t); }

void BM_PhonePressToKeyboard(benchmark::State& state) {
  constexpr int kPresses = 1000;
  std::vector<double> delays_us;
  for (auto _ : state) {
    Party party(20);
    if (!party.all_open()) {
      state.SkipWithError("the phones could not join");
      return;
    }
    const auto start = Clock::now();
    for (int k = 0; k < kPresses; ++k) {
      sleep_until(start + std::chrono::milliseconds(10) * k);  // 100 a second, 5 a phone
      const auto sent = Clock::now();
      party.phones[static_cast<std::size_t>(k % 20)]->press();
      // Wait for this press's key before the next, so each delay is its own.
      while (party.keys_read.load() <= k && Clock::now() - sent < std::chrono::seconds(1)) std::this_thread::yield();
      if (party.keys_read.load() <= k) {
        state.SkipWithError("a press never reached the keyboard");
        return;
      }
      delays_us.push_back(std::chrono::duration<double, std::micro>(party.read_at[static_cast<std::size_t>(k)] - sent).count());
    }
  }
  std::sort(delays_us.begin(), delays_us.end());
  const auto at = [&](double q) { return delays_us[static_cast<std::size_t>(q * (delays_us.size() - 1))]; };
  state.SetIterationTime(at(0.5) / 1e6);
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = delays_us.back();
}
BENCHMARK(BM_PhonePressToKeyboard)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// `phones` mash at `rate_hz` for `seconds`; phone 0 at `flood_hz` if set.
void mash(benchmark::State& state, int phones, int rate_hz, int flood_hz, int seconds) {
  for (auto _ : state) {
    Party party(phones);
    if (!party.all_open()) {
      state.SkipWithError("the phones could not join");
      return;
    }
    const double mb_before = resident_mb();
    const double cpu_before = party.server->cpu_seconds();
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    // Each phone's presses evenly spaced, the phones offset from each other.
    std::vector<Clock::time_point> next(static_cast<std::size_t>(phones));
    std::vector<Clock::duration> period(static_cast<std::size_t>(phones));
    for (int i = 0; i < phones; ++i) {
      const int hz = (i == 0 && flood_hz > 0) ? flood_hz : rate_hz;
      period[static_cast<std::size_t>(i)] = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / hz;
      next[static_cast<std::size_t>(i)] = start + period[static_cast<std::size_t>(i)] * i / phones;
    }
    int sent = 0;
    for (;;) {
      const auto first = std::min_element(next.begin(), next.end());
      if (*first >= end) break;
      sleep_until(*first);
      const auto i = static_cast<std::size_t>(first - next.begin());
      if (party.phones[i]->press()) ++sent;
      next[i] += period[i];
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = party.server->cpu_seconds() - cpu_before;
    // Let the last presses land before counting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto stats = party.server->stats();
    state.counters["server_cpu_percent"] = 100.0 * cpu / wall;
    state.counters["rss_before_mb"] = mb_before;
    state.counters["rss_growth_mb"] = resident_mb() - mb_before;
    state.counters["sent"] = sent;
    state.counters["delivered"] = static_cast<double>(stats.presses);
    state.counters["dropped"] = static_cast<double>(stats.dropped);
    state.counters["connected"] = stats.connected;
    state.SetIterationTime(wall);
  }
}

void BM_TwentyPhonesMashing(benchmark::State& state) { mash(state, 20, 15, 0, 10); }
BENCHMARK(BM_TwentyPhonesMashing)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_OnePhoneFlooding(benchmark::State& state) { mash(state, 20, 15, 90, 10); }
BENCHMARK(BM_OnePhoneFlooding)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
