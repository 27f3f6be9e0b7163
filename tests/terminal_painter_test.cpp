// The terminal's painter on a session of its own: a results view takes it
// to the alternate screen and draws the prompt there, and a message for the
// host told meanwhile waits for the shell's screen (on the drawing it would
// be overwritten, or stay as garbage among the cells).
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

}  // namespace
}  // namespace frontend::terminal
