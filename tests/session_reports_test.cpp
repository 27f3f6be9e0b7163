// Where the user is told what went wrong: a refused argument before any
// window, sound device or terminal mode is opened, on standard error alone;
// a data error of a run in the window also on the machine's text screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "frontend/session/session.h"
#include "pc/clock.h"
#include "pc/exit_status.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Sets (or unsets, with no value) an environment variable for its life.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct ArgumentCase {
  const char* name;
  std::vector<std::string> args;
  const char* term;  // TERM for the run
  const char* told;  // the whole of standard error
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

struct RefusedArgument : ::testing::TestWithParam<ArgumentCase> {};

TEST_P(RefusedArgument, IsToldBeforeAnythingOpens) {
  const ArgumentCase& c = GetParam();
  TempDir dir;
  // No display, no sound device: each would be a note of its own first.
  ScopedEnv display("DISPLAY", std::nullopt);
  ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
  ScopedEnv term("TERM", c.term);
  std::vector<std::string> args = {MARTELO_BINARY};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const auto run = testing_support::run_process(args, dir.path(), "", {}, 20);
  EXPECT_EQ(run.status, pc::exit_status::kUsage);
  EXPECT_EQ(run.err, c.told);
  EXPECT_EQ(run.out, "") << "the game never started";
}

const std::string kZero = "martelo: the race distance must be a whole number of hits from 1 to 32766, not \"0\"\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, RefusedArgument, ::testing::Values(
    ArgumentCase{"WindowMode", {"0"}, "xterm", kZero.c_str()},
    ArgumentCase{"TerminalMode", {"--terminal", "0"}, "xterm", kZero.c_str()},
    ArgumentCase{"DumbTerminal", {"--terminal", "0"}, "dumb", kZero.c_str()},
    ArgumentCase{"Headless", {"--headless", "40000"}, "xterm",
                 "martelo: the race distance must be a whole number of hits from 1 to 32766, not \"40000\"\n"},
    ArgumentCase{"MissingData", {"--data", "nowhere", "5"}, "xterm", "martelo: --data nowhere: no such directory\n"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The host's messages go to standard error and to the frontend's own line;
// the game's text screen holds the game's words only.
TEST(HostMessages, ADataErrorIsToldToTheHostNotOnTheGamesScreen) {
  TempDir empty_data;
  frontend::Options options;
  options.data_dir = empty_data.path();
  options.gus.reset();
  options.game_args = {"martelo"};
  pc::VirtualClock clock;
  frontend::Session session(options, clock);
  session.machine().console.set_mirror(nullptr);
  std::vector<std::string> shown;
  session.tell_host(stderr, [&shown](const std::string& text) { shown.push_back(text); });
  ::testing::internal::CaptureStderr();
  const int status = session.play();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, pc::exit_status::kBadFiles);
  const pc::TextScreen& screen = session.machine().vga.text();
  EXPECT_EQ(screen.row_text(0), "Sorry no gus...");
  std::string rows;
  for (int r = 1; r < pc::TextScreen::kRows; ++r) rows += screen.row_text(r) + "\n";
  EXPECT_EQ(rows.find("martelo"), std::string::npos) << rows;
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.front().find("terrain.nik is neither in the current directory"), std::string::npos) << shown.front();
  EXPECT_EQ(shown.back(), "cannot use terrain.nik: cannot be opened");
  EXPECT_NE(err.find("martelo: cannot use terrain.nik: cannot be opened\n"), std::string::npos) << err;
}

}  // namespace
