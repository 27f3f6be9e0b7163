// The program on a pseudo-terminal as a shell runs it: a stop with Ctrl+Z
// puts the terminal back for the shell and takes it again, redrawn, on `fg`;
// an output pipe whose reader leaves (`martelo | head -1`) ends the run with
// its own status and the terminal put back; the terminal's TERM and
// COLORTERM decide whether and in which colours the race is drawn.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "pc/exit_status.h"

namespace {

using namespace std::chrono_literals;

// A job on a pseudo-terminal. With `as_job`, a small shell stands between:
// the program runs in a process group of its own in the foreground, and
// when it stops the shell takes the terminal, says "[stopped]", and on the
// next line typed gives it back and continues the program, as `fg` does.
// With `output_to_pipe`, standard output goes to a pipe the test reads.
class PtyJob {
 public:
  // `env`: "NAME=VALUE" set, or "NAME" unset, in the program's environment
  // (TERM is xterm-256color and COLORTERM truecolor unless they say else).
  PtyJob(const std::vector<std::string>& args, bool as_job, bool output_to_pipe,
         const std::vector<std::string>& env = {}) {
    int out[2] = {-1, -1};
    if (output_to_pipe && pipe(out) != 0) return;
    winsize ws{};
    ws.ws_row = 30;
    ws.ws_col = 100;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      for (const std::string& e : env) {
        const auto eq = e.find('=');
        if (eq == std::string::npos) {
          unsetenv(e.c_str());
        } else {
          setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
      }
      if (output_to_pipe) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
      }
      if (as_job) shell(args);
      exec(args);
    }
    if (output_to_pipe) {
      close(out[1]);
      pipe_ = out[0];
    }
  }
  ~PtyJob() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (pipe_ >= 0) close(pipe_);
  }

  // Reads the terminal until `text` stands after `from` (true), or `limit` passes.
  bool wait_for(const std::string& text, std::size_t from = 0, std::chrono::milliseconds limit = 10s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (screen_.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > until || !read_some(master_, screen_)) break;
    }
    return screen_.find(text, from) != std::string::npos;
  }
  // Reads the output pipe up to its first line.
  std::string first_piped_line() {
    std::string piped;
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (piped.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      if (!read_some(pipe_, piped)) break;
    }
    return piped.substr(0, piped.find('\n'));
  }
  void close_pipe() {
    close(pipe_);
    pipe_ = -1;
  }
  void signal(int sig) { kill(pid_, sig); }
  void type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }
  // Whether the terminal is in line mode with echo, as a shell wants it.
  bool line_mode() const {
    termios t{};
    tcgetattr(master_, &t);
    return (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0;
  }
  int finish(std::chrono::milliseconds limit = 10s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      read_some(master_, screen_);
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // What it wrote on its way out, still in the terminal.
        for (int i = 0; i < 3 && read_some(master_, screen_); ++i) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
    return -1;
  }
  const std::string& screen() const { return screen_; }

 private:
  [[noreturn]] static void exec(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }

  [[noreturn]] static void shell(const std::vector<std::string>& args) {
    std::signal(SIGTTOU, SIG_IGN);
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      tcsetpgrp(STDIN_FILENO, getpid());
      std::signal(SIGTTOU, SIG_DFL);
      exec(args);
    }
    setpgid(job, job);
    for (;;) {
      int status = 0;
      if (waitpid(job, &status, WUNTRACED) != job) _exit(126);
      if (!WIFSTOPPED(status)) _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
      tcsetpgrp(STDIN_FILENO, getpgrp());
      const char said[] = "[stopped]\r\n";
      [[maybe_unused]] auto n = write(STDERR_FILENO, said, sizeof said - 1);
      char line[64];
      [[maybe_unused]] auto got = read(STDIN_FILENO, line, sizeof line);  // "fg"
      tcsetpgrp(STDIN_FILENO, job);
      kill(-job, SIGCONT);
    }
  }

  static bool read_some(int fd, std::string& into) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) return true;
    char buf[65536];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    into.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int pipe_ = -1;
  bool exited_ = false;
  std::string screen_;
};

constexpr char kEnterPicture[] = "\x1b[?1049h";
constexpr char kLeavePicture[] = "\x1b[?1049l";
constexpr char kHalfBlock[] = "\xE2\x96\x80";

// Answers the game's setup with no player, up to the title drawn.
void reach_the_title_with_nobody(PtyJob& job) {
  ASSERT_TRUE(job.wait_for("Run old setup (O/N) ?")) << job.screen();
  job.type("n");
  ASSERT_TRUE(job.wait_for("How much players?"));
  job.type("0\r");
  ASSERT_TRUE(job.wait_for("Save Setup ? (O/N)"));
  job.type("n");
  ASSERT_TRUE(job.wait_for(kHalfBlock)) << "the title drawn";
}

TEST(TerminalStop, CtrlZPutsTheTerminalBackAndFgTakesItAgainRedrawn) {
  PtyJob job({MARTELO_BINARY, "--terminal", "--no-gus", "--data", MARTELO_DATA_DIR, "2"}, true, false);
  ASSERT_TRUE(job.wait_for("Run old setup (O/N) ?")) << job.screen();
  job.type("n");
  ASSERT_TRUE(job.wait_for("How much players?"));
  job.type("1\r");
  ASSERT_TRUE(job.wait_for("Keys of player"));
  job.type("q");
  ASSERT_TRUE(job.wait_for("Save Setup ? (O/N)"));
  job.type("n");
  ASSERT_TRUE(job.wait_for(kEnterPicture));
  ASSERT_TRUE(job.wait_for(kHalfBlock)) << "the title drawn";
  EXPECT_FALSE(job.line_mode());

  job.type("\x1a");  // Ctrl+Z
  ASSERT_TRUE(job.wait_for("[stopped]")) << job.screen().substr(job.screen().size() - 200);
  const std::size_t stopped = job.screen().find("[stopped]");
  EXPECT_NE(job.screen().rfind(kLeavePicture, stopped), std::string::npos) << "the picture was left";
  EXPECT_LT(job.screen().rfind(kEnterPicture, stopped), job.screen().rfind(kLeavePicture, stopped));
  EXPECT_TRUE(job.line_mode()) << "the shell gets its line mode back";

  job.type("fg\n");
  ASSERT_TRUE(job.wait_for(kEnterPicture, stopped)) << "the picture is taken again";
  ASSERT_TRUE(job.wait_for(kHalfBlock, job.screen().find(kEnterPicture, stopped))) << "and drawn whole again";
  EXPECT_FALSE(job.line_mode()) << "keys come one at a time again";

  job.type(" ");
  job.type("qq");
  ASSERT_TRUE(job.wait_for("R\xC3\xA9sultat:", stopped));
  ASSERT_TRUE(job.wait_for("Esc: quit", stopped));
  job.type("\x1b");
  EXPECT_EQ(job.finish(), 0);
  EXPECT_TRUE(job.line_mode());
}

struct ClosedOutputCase {
  const char* name;
  const char* mode;
};

void PrintTo(const ClosedOutputCase& c, std::ostream* os) { *os << c.name; }

struct ClosedOutput : ::testing::TestWithParam<ClosedOutputCase> {};

TEST_P(ClosedOutput, EndsTheRunWithTheTerminalPutBack) {
  PtyJob job({MARTELO_BINARY, GetParam().mode, "--no-gus", "--data", MARTELO_DATA_DIR, "2"}, false, true);
  EXPECT_EQ(job.first_piped_line(), "Sorry no gus...");
  job.close_pipe();  // as `head -1` does
  job.type("n");     // the game's answer has nowhere to go
  EXPECT_EQ(job.finish(), pc::exit_status::kOutputClosed) << job.screen();
  EXPECT_TRUE(job.line_mode());
  EXPECT_NE(job.screen().find("martelo: the output was closed"), std::string::npos) << job.screen();
}

struct TerminalCase {
  const char* name;
  std::vector<std::string> env;
  int status;             // when the program ends by itself; -1 while it draws
  const char* shows;      // found on the terminal
  const char* never;      // never on the terminal; "" when nothing is checked
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

struct TerminalKind : ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalKind, DecidesHowTheRaceIsDrawn) {
  const TerminalCase& c = GetParam();
  PtyJob job({MARTELO_BINARY, "--terminal", "--no-gus", "--data", MARTELO_DATA_DIR, "2"}, false, false, c.env);
  if (c.status >= 0) {
    EXPECT_EQ(job.finish(), c.status);
    EXPECT_NE(job.screen().find(c.shows), std::string::npos) << job.screen();
    return;
  }
  ASSERT_NO_FATAL_FAILURE(reach_the_title_with_nobody(job));
  const std::size_t picture = job.screen().find(kEnterPicture);
  ASSERT_TRUE(job.wait_for(c.shows, picture)) << job.screen().substr(picture, 300);
  EXPECT_EQ(job.screen().find(c.never, picture), std::string::npos);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, TerminalKind, ::testing::Values(
    TerminalCase{"Dumb", {"TERM=dumb"}, pc::exit_status::kUsage,
                 "martelo: this terminal (TERM=dumb) cannot draw the race; --headless plays on the console alone", ""},
    TerminalCase{"TermUnset", {"TERM"}, pc::exit_status::kUsage, "(TERM=unset) cannot draw the race", ""},
    TerminalCase{"TrueColour", {"COLORTERM=truecolor"}, -1, "\x1b[38;2;", "\x1b[38;5;"},
    TerminalCase{"TwentyFourBit", {"COLORTERM=24bit"}, -1, "\x1b[38;2;", "\x1b[38;5;"},
    TerminalCase{"ColourTermUnset", {"COLORTERM"}, -1, "\x1b[38;5;", "\x1b[38;2;"},
    TerminalCase{"ColourTermOther", {"COLORTERM=yes"}, -1, "\x1b[48;5;", "\x1b[48;2;"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct FatalSignal : ::testing::TestWithParam<int> {};

// Every signal that ends the program by default puts the terminal back on
// its way out: line mode, the picture's alternate screen left.
TEST_P(FatalSignal, PutsTheTerminalBack) {
  PtyJob job({MARTELO_BINARY, "--terminal", "--no-gus", "--data", MARTELO_DATA_DIR, "2"}, false, false);
  ASSERT_NO_FATAL_FAILURE(reach_the_title_with_nobody(job));
  ASSERT_FALSE(job.line_mode());
  const std::size_t before = job.screen().size();
  job.signal(GetParam());
  job.finish();
  EXPECT_TRUE(job.line_mode());
  EXPECT_NE(job.screen().find(kLeavePicture, before), std::string::npos) << job.screen().substr(before);
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignal,
                         ::testing::Values(SIGBUS, SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM, SIGTERM, SIGPROF),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

INSTANTIATE_TEST_SUITE_P(Modes, ClosedOutput,
                         ::testing::Values(ClosedOutputCase{"Terminal", "--terminal"},
                                           ClosedOutputCase{"Headless", "--headless"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
