// The terminal's painter on a session of its own, told hand-made views: a
// results view takes it to the alternate screen and draws the prompt there,
// and a message for the host told meanwhile waits for the shell's screen (on
// the drawing it would stay as garbage among the cells); the winner's
// picture and banner stay three seconds before the results.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "frontend/session/session.h"
#include "frontend/terminal/painter.h"

namespace frontend::terminal {
namespace {

TEST(Painter, HostMessagesWaitForTheShellsScreen) {
  Options options;
  options.gus.reset();
  pc::VirtualClock clock;
  Session session(options, clock);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::string err_while_drawn;
  {
    Painter painter(session, true, Colours::Palette256);
    painter.tell("first");
    PartyView results;
    results.prompt = "Enter: race again    Esc: quit";
    painter.on_party_view(results);
    painter.tell("second");
    // The painter's thread draws the results (on a terminal of 80 x 24,
    // standard output being none).
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    err_while_drawn = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    painter.leave();
  }
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err_after = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err_while_drawn, "martelo: first\n") << "told at once on the shell's screen";
  EXPECT_EQ(err_after, "martelo: second\n") << "held while the results were drawn";
  const std::size_t drawn = out.find("\x1b[?1049h");
  ASSERT_NE(drawn, std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[24;1H", drawn), std::string::npos) << "the last line";
  EXPECT_NE(out.find("Enter: race again    Esc: quit", drawn), std::string::npos);
  EXPECT_NE(out.find("\x1b[?1049l", drawn), std::string::npos) << "left at the end";
}

// The winner's picture with their banner for three seconds on the
// frontend's clock, then the results.
TEST(Painter, WinnerForThreeSecondsThenTheResults) {
  Options options;
  options.gus.reset();
  pc::VirtualClock clock;
  Session session(options, clock);
  auto still = std::make_shared<StillFrame>();
  still->pixels.assign(320 * 200, 1);
  still->dac[3] = 63;  // colour 1: red
  PartyView winner;
  winner.party = true;
  winner.stage = PartyStage::Winner;
  winner.race_number = 1;
  PartyPlayer ana;
  ana.number = 1;
  ana.name = "Ana";
  ana.rgb = 0xE69F00;
  winner.players = {ana};
  winner.winner = 0;
  winner.picture = still;
  winner.photo_finish = {"Photo finish, race 1, 3 hits:"};
  winner.prompt = "Enter: race again    L: lobby    Esc: quit";
  testing::internal::CaptureStdout();
  const auto start = std::chrono::steady_clock::now();
  {
    Painter painter(session, true, Colours::Palette256);
    painter.on_party_view(winner);
    std::this_thread::sleep_for(std::chrono::milliseconds(kWinnerShownMs + 500));
    painter.leave();
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kWinnerShownMs));
  const std::size_t banner = out.find("Winner:  1  Ana");
  ASSERT_NE(banner, std::string::npos);
  EXPECT_NE(out.rfind("\x1b[38;5;196m", banner), std::string::npos) << "the red still in half blocks";
  // Then the screen cleared for the results, and their prompt.
  const std::size_t cleared = out.find("\x1b[2J", banner);
  ASSERT_NE(cleared, std::string::npos);
  EXPECT_NE(out.find("Enter: race again    L: lobby    Esc: quit", cleared), std::string::npos);
  EXPECT_EQ(out.find("Enter: race again", 0), out.find("Enter: race again", banner)) << "not before the winner";
}

}  // namespace
}  // namespace frontend::terminal
