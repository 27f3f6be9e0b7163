// What the program tells its user on standard error, each message starting
// "martelo: ", for the things a user brings that it cannot take as they are:
// the whole program, run as a user would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pc/exit_status.h"
#include "support/game_fixture.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The game's data in `data`, the run in `cwd`.
struct Places {
  // Both fields are references to TempDirs that the test body owns, so a Places value is only
  // valid while that body is running.
  const TempDir& data;
  const TempDir& cwd;
};

// Each row describes one run. `make` prepares files, `args` builds the arguments from the run's
// temporary paths, `status` is the expected exit status, and `message` is a substring that
// standard error must contain.
struct MessageCase {
  const char* name;
  // This is called after the game data is written and before the program starts. That order lets a
  // case remove one of the written files, as "DataFileMissingEverywhere" removes 4.nik, or place
  // things in the run's directory.
  std::function<void(const Places&)> make;
  std::function<std::vector<std::string>(const Places&)> args;  // after the program and --headless
  const char* input;     // standard input
  int status;
  const char* message;   // found in standard error
};

// Test names and failure reports show the case's name instead of the raw bytes of a struct that
// holds std::function members.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

// The three arguments go in front of the case's own. For example, {"--keys", "keys"} becomes
// {"--no-gus", "--data", <data path>, "--keys", "keys"}, which turns the sound card off and reads
// the game from the temporary data.
std::vector<std::string> with_data(const Places& p, std::vector<std::string> more) {
  more.insert(more.begin(), {"--no-gus", "--data", p.data.path().string()});
  return more;
}

// No players, not saved, then the title key: a run that ends at once.
constexpr const char* kNoPlayers = "n0\nn ";
// Each line is a number followed by a key name. "KeyScriptWithAByteOrderMark" appends "2000 <Esc>"
// to this script, and UnreadOutput writes it as the "keys" file.
const std::string kNoPlayersScript = "0 n\n0 0\n0 <Enter>\n0 n\n1000 <Space>\n";

struct Message : ::testing::TestWithParam<MessageCase> {};

TEST_P(Message, TellsTheUserWhatIsWrong) {
  const MessageCase& c = GetParam();
  TempDir data;
  TempDir cwd;
  testing_support::write_game_data(data);
  const Places places{data, cwd};
  // This runs after write_game_data so that a case can take away or replace what that call wrote.
  c.make(places);
  // Every case's arguments come after "--headless", so no case opens a window.
  std::vector<std::string> args = {MARTELO_BINARY, "--headless"};
  for (const std::string& a : c.args(places)) args.push_back(a);
  const auto run = testing_support::run_process(args, cwd.path(), c.input, {}, 20);
  // Standard error is streamed into the failure message, so a wrong status shows what the program
  // said.
  EXPECT_EQ(run.status, c.status) << run.err;
  // An empty expected message is found at position 0 of any string, so
  // "KeyScriptWithAByteOrderMark" checks only the status and the line rules below.
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  // Every line is the program's own, and nothing raw reaches the terminal.
  std::size_t start = 0;
  // When standard error is empty the loop never runs, so a silent run passes these checks.
  while (start < run.err.size()) {
    const std::size_t end = run.err.find('\n', start);
    // With no newline left, `end` is npos and `end - start` is huge. substr clamps it, so a last
    // line that has no newline is still checked.
    const std::string line = run.err.substr(start, end - start);
    // rfind with position 0 can only match at the start, so this is a starts-with test for the
    // prefix.
    EXPECT_EQ(line.rfind("martelo: ", 0), 0u) << line;
    // The 100000-byte key line in "KeyScriptWithAnOverlongLine" must come back cut to 40
    // characters plus "...", or it would fail this limit.
    EXPECT_LT(line.size(), 300u) << "an overlong message";
    // A trailing newline moves `start` to the size and ends the loop, so no empty last line is
    // checked.
    start = end == std::string::npos ? run.err.size() : end + 1;
  }
  // The cast keeps bytes at or above 0x80 from reading as negative, so UTF-8 text passes. Only
  // bytes below 0x20 other than the newline, and 0x7F, fail.
  EXPECT_TRUE(std::none_of(run.err.begin(), run.err.end(),
                           [](char ch) { return (static_cast<unsigned char>(ch) < 0x20 && ch != '\n') || ch == 0x7F; }))
      << "a control byte in the messages";
}

// This is the `make` for cases that need nothing prepared beyond the game data.
void nothing(const Places&) {}

// clang-format off
const MessageCase kCases[] = {
    {"DirectoryNamedLikeTheTrack",
     [](const Places& p) { fs::create_directory(p.cwd / "terrain.nik"); },
     [](const Places& p) { return with_data(p, {}); }, kNoPlayers, 0,
     "terrain.nik is a directory, not a file; the data directory's copy is used"},
    {"DataDirectoryMissing", nothing,
     [](const Places& p) { return std::vector<std::string>{"--data", (p.cwd / "nowhere").string()}; }, "", 2,
     "nowhere: no such directory"},
    {"DataDirectoryIsAFile",
     [](const Places& p) { p.cwd.write_text("file", "x"); },
     [](const Places& p) { return std::vector<std::string>{"--data", (p.cwd / "file").string()}; }, "", 2,
     "file: not a directory"},
    {"DataFileMissingEverywhere",
     [](const Places& p) { fs::remove(p.data / "4.nik"); },
     [](const Places& p) { return with_data(p, {}); }, kNoPlayers, 1,
     "4.nik is neither in the current directory ("},
    {"KeyScriptIsADirectory",
     [](const Places& p) { fs::create_directory(p.cwd / "keys"); },
     [](const Places& p) { return with_data(p, {"--keys", "keys"}); }, "", 2,
     "--keys keys: a directory, not a key script"},
    {"KeyScriptMissing", nothing,
     [](const Places& p) { return with_data(p, {"--keys", "keys"}); }, "", 2, "--keys keys: no such file"},
    {"KeyScriptWithAByteOrderMark",
     [](const Places& p) { p.cwd.write_text("keys", "\xEF\xBB\xBF" + kNoPlayersScript + "2000 <Esc>\n"); },
     [](const Places& p) { return with_data(p, {"--keys", "keys"}); }, "", 0, ""},
    {"KeyScriptWithANul",
     [](const Places& p) { p.cwd.write_text("keys", std::string("0 a\0b\n", 6)); },
     [](const Places& p) { return with_data(p, {"--keys", "keys"}); }, "", 2,
     "line 1: \"a\\x00b\" is not one key"},
    {"KeyScriptWithAnEscapeSequence",
     [](const Places& p) { p.cwd.write_text("keys", "0 \x1b[2J\n"); },
     [](const Places& p) { return with_data(p, {"--keys", "keys"}); }, "", 2,
     "line 1: \"\\x1b[2J\" is not one key"},
    {"KeyScriptWithAC1Control",
     [](const Places& p) { p.cwd.write_text("keys", "0 \xC2\x9B" "31m\n"); },
     [](const Places& p) { return with_data(p, {"--keys", "keys"}); }, "", 2,
     "line 1: \"\\xc2\\x9b31m\" is not one key"},
    {"KeyScriptWithAnOverlongLine",
     [](const Places& p) { p.cwd.write_text("keys", "0 " + std::string(100000, 'x') + "\n"); },
     [](const Places& p) { return with_data(p, {"--keys", "keys"}); }, "", 2,
     "line 1: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" is not one key"},
    {"RecordToADirectory",
     [](const Places& p) { fs::create_directory(p.cwd / "history"); },
     [](const Places& p) { return with_data(p, {"--record", "history"}); }, kNoPlayers, 2,
     "--record history: a directory, not a history file"},
    {"RecordToAFifo",
     [](const Places& p) { mkfifo((p.cwd / "fifo").c_str(), 0644); },
     [](const Places& p) { return with_data(p, {"--record", "fifo"}); }, kNoPlayers, 2,
     "--record fifo: not a regular file, so no history is kept"},
    {"RecordToDevNull", nothing,
     [](const Places& p) { return with_data(p, {"--record", "/dev/null"}); }, kNoPlayers, 2,
     "--record /dev/null: not a regular file"},
    {"RecordBelowAFile",
     [](const Places& p) { p.cwd.write_text("plain", "x"); },
     [](const Places& p) { return with_data(p, {"--record", "plain/races.csv"}); }, kNoPlayers, 2,
     "--record plain/races.csv: plain is not a directory"},
    {"GusAt210",
     nothing,
     [](const Places& p) {
       // with_data is not used here because it adds --no-gus, which would leave no card for --gus
       // 210 to set. The run still ends with status 0 and only a note.
       return std::vector<std::string>{"--gus", "210", "--data", p.data.path().string()};
     }, kNoPlayers, 0,
     "--gus 210: the game never looks for a card at 210h"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, Message, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs `args` in `cwd` with standard output a pipe nobody reads (its reader
// gone before the program starts), standard input from `input`, standard
// error into `err`. The exit status, -1 when it did not exit.
int run_with_output_unread(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& input,
                           const fs::path& err) {
  int out[2];
  if (pipe(out) != 0) return -1;
  // The read end is closed before the spawn, so no process ever holds it. Any write to the pipe
  // then fails with EPIPE or raises SIGPIPE.
  close(out[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the order they are added, so the child is already in `cwd` when the opens
  // below run. Relative names such as "keys" also resolve there.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // Standard error is created or truncated, so the file holds only this run's messages.
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  // posix_spawn takes non-const char pointers. The strings in `args` outlive the spawn, so the
  // pointers stay valid.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn does no PATH search, so args[0] must be a path to the binary. The child gets this
  // process's environment.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Only the child keeps the write end, as its standard output.
  close(out[1]);
  // A failed spawn returns the same -1 as a run that did not exit.
  if (spawned != 0) return -1;
  // Bounded: a run that does not notice would wait for keys that never come.
  for (int i = 0; i < 400; ++i) {
    int status = 0;
    // Polling 400 times at 50 ms waits about 20 seconds. A death by signal returns -1.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(50'000);
  }
  kill(pid, SIGKILL);
  // Reaping the killed child after SIGKILL leaves no zombie behind.
  waitpid(pid, nullptr, 0);
  return -1;
}

// Each row chooses where the keys come from: a key script or standard input.
struct UnreadOutputCase {
  const char* name;
  bool script;  // the keys from a key script, else typed on standard input
};

void PrintTo(const UnreadOutputCase& c, std::ostream* os) { *os << c.name; }

struct UnreadOutput : ::testing::TestWithParam<UnreadOutputCase> {};

// Whoever types the keys, nobody sees the game: the run ends as closed.
TEST_P(UnreadOutput, EndsTheRunAsClosed) {
  TempDir data;
  TempDir cwd;
  testing_support::write_game_data(data);
  // Both files are written for every case. "typed" is always standard input, and "keys" is read
  // only when --keys is given.
  cwd.write_text("keys", kNoPlayersScript);
  cwd.write_text("typed", kNoPlayers);
  std::vector<std::string> args = {MARTELO_BINARY, "--headless", "--no-gus", "--data", data.path().string()};
  if (GetParam().script) args.insert(args.end(), {"--keys", "keys"});
  const int status = run_with_output_unread(args, cwd.path(), cwd.path() / "typed", cwd.path() / "err");
  // Both sources of keys must end with the same dedicated status for closed output.
  EXPECT_EQ(status, pc::exit_status::kOutputClosed);
  const std::vector<uint8_t> err = cwd.read("err");
  EXPECT_NE(std::string(err.begin(), err.end()).find("martelo: the output was closed"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Inputs, UnreadOutput,
                         ::testing::Values(UnreadOutputCase{"KeyScript", true},
                                           UnreadOutputCase{"StandardInput", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
