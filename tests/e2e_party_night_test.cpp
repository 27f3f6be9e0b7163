// A --party night at a terminal, on the real clock: the countdown takes its
// three seconds, what is typed during it counts for nothing, and the host's
// two Escs end the night with its podium and the sitting kept beside the
// history.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "frontend/party/sittings_file.h"
#include "support/pty_run.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::PtyRun;
using testing_support::ScopedEnv;
using testing_support::TempDir;

TEST(PartyNightAtATerminal, CountsInOnTheRealClockAndEndsWithThePodium) {
  TempDir dir;
  const ScopedEnv data_home("XDG_DATA_HOME", (dir.path() / "data").c_str());
  PtyRun run(dir.path(), {MARTELO_BINARY, "--headless", "--party", "--no-gus", "--data", MARTELO_DATA_DIR, "3"});
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.wait_for("Party: press your key")) << run.output();
  ASSERT_TRUE(run.type("a"));
  ASSERT_TRUE(run.wait_for("Joined: 1 Player 1 (a)")) << run.output();
  ASSERT_TRUE(run.type("l"));
  ASSERT_TRUE(run.wait_for("Joined: 2 Player 2 (l)")) << run.output();
  ASSERT_TRUE(run.type("\r"));

  ASSERT_TRUE(run.wait_for("\n3\r\n")) << run.output();
  const auto three = std::chrono::steady_clock::now();
  // Counted, these would bring a within a hit of the line.
  ASSERT_TRUE(run.type("aaa"));
  ASSERT_TRUE(run.wait_for("GO!", 5s)) << run.output();
  const auto go = std::chrono::steady_clock::now();
  EXPECT_GE(go - three, 2900ms);
  EXPECT_LT(go - three, 4500ms);
  // l, l, a, l: l is first to 3 only if the countdown's keys were thrown away.
  for (const char key : std::string("llal")) {
    ASSERT_TRUE(run.type(std::string(1, key)));
    std::this_thread::sleep_for(30ms);
  }
  ASSERT_TRUE(run.type("aa"));
  ASSERT_TRUE(run.wait_for("Winner: Player 2")) << run.output();
  ASSERT_TRUE(run.wait_for("Enter: race again    R: replay    L: lobby    Esc: quit")) << run.output();
  ASSERT_TRUE(run.type("\x1b"));
  ASSERT_TRUE(run.wait_for("Esc again to end the night")) << run.output();
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(run.type("\x1b"));
  ASSERT_TRUE(run.wait_for("Any key: good night")) << run.output();
  const std::string podium = run.output().substr(run.output().find("The night's podium after 1 race:"));
  EXPECT_NE(podium.find("  1. Player 2       10 points"), std::string::npos) << podium;
  EXPECT_NE(podium.find("  2. Player 1       8 points"), std::string::npos) << podium;
  ASSERT_TRUE(run.type("q"));
  EXPECT_EQ(run.finish(), 0) << run.output();

  const auto rows = party::read_sittings(dir.path() / "data" / "martelo" / "sittings.csv");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Player 2");
  EXPECT_EQ(rows[1].name, "Player 1");
}

}  // namespace
