// A flood of key presses: 20 players (two of them sharing a key through the
// setup file, one pressing an extended key), tens of thousands of presses as
// fast as the keyboard queue takes them, and Esc in the middle. Every press
// before Esc counts and none after it; the places and the results table are
// worked out here, independently of the game, from the presses alone.
//
// Twice: from a key script with thousands of keys at the same millisecond,
// and from a typist thread pushing into the keyboard while the game runs on
// the host's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "frontend/session/session.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "support/console_capture.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

constexpr int kPlayers = 20;
constexpr int kDistance = 1000;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kUpScan = 0x48;  // Up arrow: 0, then 48h, which is also "H"

struct Press {
  int second;  // of the race clock, when the game reads it
  uint8_t code;
  bool extended = false;  // typed as 0, then `code`
};

// The players' keys: player 5 and player 20 share "e" (only a setup file can
// do that), player 8 owns "H", which the Up arrow also gives.
std::vector<uint8_t> player_keys() {
  std::vector<uint8_t> keys;
  for (char c : std::string("abcdefgHijklmnopqrs")) keys.push_back(static_cast<uint8_t>(c));
  keys.push_back('e');
  return keys;
}

std::vector<uint8_t> setup_file(const std::vector<uint8_t>& keys) {
  std::vector<uint8_t> bytes(keys.size() + 1);
  bytes[0] = static_cast<uint8_t>('0' + keys.size());
  std::copy(keys.begin(), keys.end(), bytes.begin() + 1);
  return bytes;
}

// The race as the rules tell it: each code read gives one hit to every
// running player who owns it; a player reaching the distance gets the next
// place and the second it happened; Esc ends the race.
struct Outcome {
  std::vector<int> hits = std::vector<int>(kPlayers, 0);
  std::vector<int> place = std::vector<int>(kPlayers, 0);
  std::vector<int> second = std::vector<int>(kPlayers, 0);
};

Outcome play(const std::vector<uint8_t>& keys, const std::vector<Press>& presses) {
  Outcome o;
  int places = 0;
  for (const Press& p : presses) {
    if (!p.extended && p.code == kEsc) break;
    for (int i = 0; i < kPlayers; ++i) {
      if (keys[i] == p.code && o.place[i] == 0 && ++o.hits[i] == kDistance) {
        o.place[i] = ++places;
        o.second[i] = p.second;
      }
    }
  }
  return o;
}

std::string results_table(const Outcome& o) {
  std::string table = "Résultat:\n\n";
  for (int i = 0; i < kPlayers; ++i) {
    char line[160];
    if (o.place[i] != 0 && o.second[i] > 0) {
      const double t = o.second[i];
      std::snprintf(line, sizeof line, "No %d/%d   time:%d   speed:%f hits/sec   rate:%f ms/hits.\n", o.place[i],
                    kPlayers, o.second[i], kDistance / t, t * 1000 / kDistance);
    } else {
      std::snprintf(line, sizeof line, "No x/%d\n", kPlayers);
    }
    table += line;
  }
  return table;
}

// The presses of the flood, second by second from second `first_second`:
// `per_second` presses a second, drawn at random with weights that make the
// players finish at different seconds (the Up arrow standing in for "H" now
// and then). Before Esc, player `last_before` is brought to the distance by
// the very last press; after it, player `first_after` would reach the
// distance with the presses that follow, and more presses come.
struct Flood {
  std::vector<Press> presses;
  int last_before = -1;
  int first_after = -1;
  std::size_t esc_index = 0;
};

Flood make_flood(const std::vector<uint8_t>& keys, int first_second, int seconds, int per_second) {
  Flood f;
  std::mt19937 rng(20240611);
  std::vector<int> weight(kPlayers);
  int total = 0;
  for (int i = 0; i < kPlayers; ++i) total += weight[i] = 30 + (i * 7) % 40;
  auto random_press = [&](int second) {
    int pick = static_cast<int>(rng() % static_cast<unsigned>(total));
    int i = 0;
    while (pick >= weight[i]) pick -= weight[i++];
    const bool up = keys[i] == kUpScan && rng() % 3 == 0;
    return Press{second, keys[i], up};
  };
  int second = first_second;
  for (int s = 0; s < seconds; ++s, ++second) {
    for (int k = 0; k < per_second; ++k) f.presses.push_back(random_press(second));
  }
  // The last press before Esc finishes a player who is still running.
  Outcome so_far = play(keys, f.presses);
  for (int i = 0; i < kPlayers - 1 && f.last_before < 0; ++i) {
    if (so_far.place[i] == 0 && keys[i] != 'e') f.last_before = i;
  }
  if (f.last_before < 0) throw std::logic_error("the flood finished every player before Esc");
  for (int n = so_far.hits[f.last_before]; n < kDistance; ++n) f.presses.push_back({second, keys[f.last_before]});
  f.esc_index = f.presses.size();
  f.presses.push_back({second, kEsc});
  // After Esc: enough for another running player to finish, and more.
  so_far = play(keys, f.presses);
  for (int i = kPlayers - 1; i >= 0 && f.first_after < 0; --i) {
    if (so_far.place[i] == 0) f.first_after = i;
  }
  if (f.first_after < 0) throw std::logic_error("no player is left running after Esc");
  for (int n = so_far.hits[f.first_after]; n < kDistance; ++n) f.presses.push_back({second, keys[f.first_after]});
  for (int k = 0; k < per_second; ++k) f.presses.push_back(random_press(second + 1));
  return f;
}

void expect_flood_outcome(const Flood& flood, const Outcome& expected, const std::string& console) {
  // The flood is long enough to mean something: most players finished, in
  // different seconds, and some did not.
  int finished = 0;
  for (int i = 0; i < kPlayers; ++i) finished += expected.place[i] != 0;
  EXPECT_GE(finished, 8);
  EXPECT_LT(finished, kPlayers);
  EXPECT_NE(expected.place[flood.last_before], 0) << "the last press before Esc finishes a player";
  EXPECT_EQ(expected.place[flood.first_after], 0) << "the presses after Esc would finish a player";
  EXPECT_NE(expected.place[4], 0);
  EXPECT_EQ(expected.place[19], expected.place[4] + 1) << "two players on one key finish together";

  const std::string table = results_table(expected);
  ASSERT_GE(console.size(), table.size());
  EXPECT_EQ(console.substr(console.size() - table.size()), table);
}

std::string script_line(int64_t ms, const Press& p) {
  std::string key;
  if (p.extended) {
    key = "<Up>";
  } else if (p.code == kEsc) {
    key = "<Esc>";
  } else {
    key = std::string(1, static_cast<char>(p.code));
  }
  return std::to_string(ms) + " " + key + "\n";
}

TEST(KeyFlood, AScriptWithThousandsOfKeysAtTheSameMillisecond) {
  TempDir dir;
  testing_support::write_game_data(dir, {.runner_width = 6, .runner_height = 38});
  const std::vector<uint8_t> keys = player_keys();
  dir.write("setup.mrt", setup_file(keys));
  // The title waits for a key at 1 s: the race clock counts from there, so
  // the keys at 1000 + 1000 x s milliseconds are read at race second s.
  const Flood flood = make_flood(keys, 1, 10, 2000);
  ASSERT_GE(flood.presses.size(), 20000u);
  std::string script = "0 o\n1000 <Space>\n";
  for (const Press& p : flood.presses) script += script_line(1000 + 1000 * int64_t{p.second}, p);

  testing_support::GameRun run(dir, script, {std::to_string(kDistance)});
  EXPECT_EQ(run.status(), 0);
  EXPECT_NE(run.output().find("\n20 players!!!\n"), std::string::npos);
  expect_flood_outcome(flood, play(keys, flood.presses), run.output());
}

// The host's clock for pauses and waits, and a calendar that the typist
// turns on to the next second once the game has read every key of the one
// before, so the finishing seconds do not depend on the host's timing.
class TypistCalendarClock final : public pc::Clock {
 public:
  int64_t now_us() override { return real_.now_us(); }
  int32_t calendar_s() override { return calendar_s_.load(); }
  void pause_us(int64_t us) override { real_.pause_us(us); }
  void next_second() { ++calendar_s_; }

 private:
  pc::RealClock real_;
  std::atomic<int32_t> calendar_s_{1'000'000'000};
};

void wait_until_read(const pc::Keyboard& keyboard) {
  while (keyboard.queued() != 0) std::this_thread::yield();
}

TEST(KeyFlood, ATypistPushingIntoTheKeyboardWhileTheGameRuns) {
  TempDir dir;
  testing_support::write_game_data(dir, {.runner_width = 6, .runner_height = 38});
  const std::vector<uint8_t> keys = player_keys();
  dir.write("setup.mrt", setup_file(keys));
  const Flood flood = make_flood(keys, 0, 10, 2000);

  TypistCalendarClock clock;
  pc::Machine machine(clock);
  testing_support::ConsoleCapture console(machine.console);

  std::thread typist([&] {
    auto push = [&](const Press& p) { machine.keyboard.push(pc::KeyCode::of(p.code, p.extended)); };
    machine.keyboard.push(pc::KeyCode::character('o'));  // run the old setup
    machine.keyboard.push(pc::KeyCode::character(' '));  // the title
    int second = 0;
    for (std::size_t i = 0; i < flood.presses.size(); ++i) {
      const Press& p = flood.presses[i];
      if (p.second != second && i <= flood.esc_index) {
        // Every key of the second before has been read, and with it the
        // race clock of the pass that read it.
        wait_until_read(machine.keyboard);
        clock.next_second();
        second = p.second;
      }
      push(p);
    }
  });
  int status = -1;
  {
    testing_support::InDirectory in_dir(dir.path());
    status = frontend::run_game(machine, {"martelo", std::to_string(kDistance)});
  }
  typist.join();
  const std::string output = console.text();

  EXPECT_EQ(status, 0);
  // Esc ended the race with the presses after it still waiting, unread.
  EXPECT_GT(machine.keyboard.queued(), 0u);
  expect_flood_outcome(flood, play(keys, flood.presses), output);
}

}  // namespace
