// The setup file survives a crash and a disk that will not take it: a save
// killed half way leaves the previous setup whole; whatever a killed save
// leaves behind does not stop the next one; a setup that may not be written
// gives "Mission Impossible (Write Protect...)" and the setup again from its
// first question; a link, or a file of the user's beside it, is respected.
//
// The crashes are real: a child process runs the save and is killed with
// SIGKILL, at the moment it asks to replace the old file (the test traces
// its system calls) or at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/race/race.h"
#include "support/game_fixture.h"
#include "support/scripted_machine.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using testing_support::InDirectory;
using testing_support::ScriptedMachine;
using testing_support::TempDir;

const Bytes kOldSetup = {'1', 'z'};

// The dialogue that saves one setup: the count, the keys, "o" to save.
std::string saving_dialogue(const std::string& keys) {
  std::string s = "0 " + std::to_string(keys.size()) + "\n0 <Enter>\n";
  for (char k : keys) s += std::string("0 ") + k + "\n";
  return s + "0 o\n";
}

Bytes setup_bytes(const std::string& keys) {
  Bytes b{static_cast<uint8_t>('0' + keys.size())};
  for (char k : keys) b.push_back(static_cast<uint8_t>(k));
  return b;
}

// Runs `dialogues` interactive setups in a child process in `dir`; the child
// ends with status 0 when every one returned 0.
pid_t start_saving_child(const fs::path& dir, const std::string& script, int dialogues) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  int failures = 0;
  try {
    InDirectory in_dir(dir);
    ScriptedMachine m(script);
    race::joueur jd[race::kMaxPlayers] = {};
    for (int i = 0; i < dialogues; ++i) failures += race::initjoueurinteractif(jd) != 0;
  } catch (...) {
    _exit(2);
  }
  _exit(failures == 0 ? 0 : 1);
}

int kill_and_reap(pid_t pid) {
  kill(pid, SIGKILL);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  return wstatus;
}

enum class Traced { Killed, EndedWithoutRename, NotAllowed };

// Runs one saving setup in a child that the test traces, and kills it as it
// enters the system call that would put the new file in place of the old.
// Whatever the child wrote by then stays as it is.
Traced kill_save_at_its_rename(const fs::path& dir, const std::string& script) {
#if defined(__x86_64__)
  constexpr int kNoTrace = 77;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kNoTrace);
    raise(SIGSTOP);
    InDirectory in_dir(dir);
    ScriptedMachine m(script);
    race::joueur jd[race::kMaxPlayers] = {};
    _exit(race::initjoueurinteractif(jd));
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);  // stopped at its start
  if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == kNoTrace) return Traced::NotAllowed;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int signal_to_pass = 0;
  for (;;) {
    if (ptrace(PTRACE_SYSCALL, pid, nullptr, signal_to_pass) != 0) return Traced::EndedWithoutRename;
    waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus) || WIFSIGNALED(wstatus)) return Traced::EndedWithoutRename;
    signal_to_pass = 0;
    if (WSTOPSIG(wstatus) != (SIGTRAP | 0x80)) {
      signal_to_pass = WSTOPSIG(wstatus);  // the child's own signal
      continue;
    }
    user_regs_struct regs{};
    ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
    const auto call = static_cast<long>(regs.orig_rax);
    if (call == SYS_rename || call == SYS_renameat || call == SYS_renameat2) break;
  }
  kill(pid, SIGKILL);
  waitpid(pid, &wstatus, 0);
  return Traced::Killed;
#else
  (void)dir;
  (void)script;
  return Traced::NotAllowed;  // the trace reads x86-64 registers
#endif
}

TEST(SetupCrash, ASaveKilledBeforeItReplacesTheOldSetupLeavesItWhole) {
  TempDir dir;
  dir.write("setup.mrt", kOldSetup);
  const Traced traced = kill_save_at_its_rename(dir.path(), saving_dialogue("abc"));
  if (traced == Traced::NotAllowed) GTEST_SKIP() << "no system call trace here (x86-64 with ptrace only)";
  ASSERT_EQ(traced, Traced::Killed) << "the save ended without replacing the old file";
  EXPECT_EQ(dir.read("setup.mrt"), kOldSetup);
  // The new setup was written whole, beside it, when the crash came.
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().filename() != "setup.mrt") beside.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(beside.size(), 1u);
  EXPECT_EQ(dir.read(beside[0]), setup_bytes("abc"));

  // The next run saves all the same.
  InDirectory in_dir(dir.path());
  ScriptedMachine m(saving_dialogue("de"));
  race::joueur jd[race::kMaxPlayers] = {};
  EXPECT_EQ(race::initjoueurinteractif(jd), 0);
  EXPECT_EQ(dir.read("setup.mrt"), setup_bytes("de"));
}

TEST(SetupCrash, KillsAtRandomMomentsNeverLeaveAPartOfASetup) {
  TempDir dir;
  dir.write("setup.mrt", kOldSetup);
  // Saves of two setups of different lengths, one after the other.
  std::string script;
  const int dialogues = 400;
  for (int i = 0; i < dialogues / 2; ++i) script += saving_dialogue("ab") + saving_dialogue("vwxyz");
  const std::vector<Bytes> whole = {kOldSetup, setup_bytes("ab"), setup_bytes("vwxyz")};

  std::mt19937 rng(7);
  int killed = 0;
  for (int round = 0; round < 30; ++round) {
    const pid_t child = start_saving_child(dir.path(), script, dialogues);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
    const int wstatus = kill_and_reap(child);
    killed += WIFSIGNALED(wstatus) ? 1 : 0;
    if (WIFEXITED(wstatus)) {
      EXPECT_EQ(WEXITSTATUS(wstatus), 0) << "a save failed in round " << round;
    }
    const Bytes now = dir.read("setup.mrt");
    EXPECT_NE(std::find(whole.begin(), whole.end(), now), whole.end())
        << "round " << round << ": setup.mrt holds " << now.size() << " bytes that no save wrote";
  }
  EXPECT_GT(killed, 0);
}

// A save where setup.mrt, or what lies beside it, is not a plain file of the
// user's: what is saved where, what stays as it was, what the host is told.
struct SaveCase {
  const char* name;
  std::function<void(const TempDir& dir, const TempDir& elsewhere)> make;
  int16_t status;           // of the interactive setup: 1 is "Write Protect"
  const char* told;         // found in what the host is told; "" when nothing
  std::function<void(const TempDir& dir, const TempDir& elsewhere)> check;
  std::vector<std::string> names;  // every name in the directory afterwards
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

struct SetupSave : ::testing::TestWithParam<SaveCase> {};

TEST_P(SetupSave, KeepsWhatIsNotOursToReplace) {
  const SaveCase& c = GetParam();
  TempDir dir;
  TempDir elsewhere;
  c.make(dir, elsewhere);
  int16_t status = -1;
  std::string told;
  {
    InDirectory in_dir(dir.path());
    ScriptedMachine m(saving_dialogue("kl"));
    m.machine.host_report.set_sink([&told](const std::string& text) { told += text + "\n"; });
    race::joueur jd[race::kMaxPlayers] = {};
    status = race::initjoueurinteractif(jd);
    const std::string out = m.output();
    const bool protect = out.find("Mission Impossible (Write Protect...)") != std::string::npos;
    EXPECT_EQ(protect, c.status == 1) << out;
  }
  EXPECT_EQ(status, c.status);
  if (std::string(c.told).empty()) {
    EXPECT_EQ(told, "");
  } else {
    EXPECT_NE(told.find(c.told), std::string::npos) << "told: " << told;
  }
  c.check(dir, elsewhere);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, c.names);
}

mode_t mode_of(const fs::path& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// clang-format off
const SaveCase kSaveCases[] = {
    {"PlainFile",
     [](const TempDir& dir, const TempDir&) { dir.write("setup.mrt", kOldSetup); },
     0, "",
     [](const TempDir& dir, const TempDir&) { EXPECT_EQ(dir.read("setup.mrt"), setup_bytes("kl")); },
     {"setup.mrt"}},
    {"ReadOnlyFile",
     [](const TempDir& dir, const TempDir&) {
       dir.write("setup.mrt", kOldSetup);
       ASSERT_EQ(chmod((dir / "setup.mrt").c_str(), 0444), 0);
     },
     1, "",
     [](const TempDir& dir, const TempDir&) {
       EXPECT_EQ(dir.read("setup.mrt"), kOldSetup);
       EXPECT_EQ(mode_of(dir / "setup.mrt"), 0444u);
     },
     {"setup.mrt"}},
    {"KeepsTheFilesPermissions",
     [](const TempDir& dir, const TempDir&) {
       dir.write("setup.mrt", kOldSetup);
       ASSERT_EQ(chmod((dir / "setup.mrt").c_str(), 0640), 0);
     },
     0, "",
     [](const TempDir& dir, const TempDir&) { EXPECT_EQ(mode_of(dir / "setup.mrt"), 0640u); },
     {"setup.mrt"}},
    {"SymbolicLink",
     [](const TempDir& dir, const TempDir& elsewhere) {
       elsewhere.write("mine.mrt", kOldSetup);
       fs::create_symlink(elsewhere / "mine.mrt", dir / "setup.mrt");
     },
     0, "",
     [](const TempDir& dir, const TempDir& elsewhere) {
       EXPECT_TRUE(fs::is_symlink(dir / "setup.mrt"));
       EXPECT_EQ(elsewhere.read("mine.mrt"), setup_bytes("kl"));
       EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator{}), 1);
     },
     {"setup.mrt"}},
    {"SymbolicLinkToAFileNotThereYet",
     [](const TempDir& dir, const TempDir& elsewhere) {
       fs::create_symlink(elsewhere / "mine.mrt", dir / "setup.mrt");
     },
     0, "",
     [](const TempDir& dir, const TempDir& elsewhere) {
       EXPECT_TRUE(fs::is_symlink(dir / "setup.mrt"));
       EXPECT_EQ(elsewhere.read("mine.mrt"), setup_bytes("kl"));
     },
     {"setup.mrt"}},
    {"TheUsersOwnNewFile",
     [](const TempDir& dir, const TempDir&) {
       dir.write("setup.mrt", kOldSetup);
       dir.write("setup.mrt.new", Bytes(100, '#'));
     },
     0, "",
     [](const TempDir& dir, const TempDir&) {
       EXPECT_EQ(dir.read("setup.mrt"), setup_bytes("kl"));
       EXPECT_EQ(dir.read("setup.mrt.new"), Bytes(100, '#'));
     },
     {"setup.mrt", "setup.mrt.new"}},
    {"AReadOnlyNewFileBeside",
     [](const TempDir& dir, const TempDir&) {
       dir.write("setup.mrt.new", Bytes(10, '#'));
       ASSERT_EQ(chmod((dir / "setup.mrt.new").c_str(), 0444), 0);
     },
     0, "",
     [](const TempDir& dir, const TempDir&) {
       EXPECT_EQ(dir.read("setup.mrt"), setup_bytes("kl"));
       EXPECT_EQ(dir.read("setup.mrt.new"), Bytes(10, '#'));
     },
     {"setup.mrt", "setup.mrt.new"}},
    {"ANewNameLeadingElsewhere",
     [](const TempDir& dir, const TempDir& elsewhere) {
       elsewhere.write("precious", {'k', 'e', 'e', 'p'});
       fs::create_symlink(elsewhere / "precious", dir / "setup.mrt.new");
     },
     0, "",
     [](const TempDir& dir, const TempDir& elsewhere) {
       EXPECT_FALSE(fs::is_symlink(dir / "setup.mrt"));
       EXPECT_EQ(elsewhere.read("precious"), (Bytes{'k', 'e', 'e', 'p'}));
     },
     {"setup.mrt", "setup.mrt.new"}},
    {"ADirectory",
     [](const TempDir& dir, const TempDir&) { fs::create_directories(dir / "setup.mrt" / "inside"); },
     1, "setup.mrt is a directory, not a file; not written",
     [](const TempDir& dir, const TempDir&) { EXPECT_TRUE(fs::is_directory(dir / "setup.mrt" / "inside")); },
     {"setup.mrt"}},
    {"AFifo",
     [](const TempDir& dir, const TempDir&) { ASSERT_EQ(mkfifo((dir / "setup.mrt").c_str(), 0644), 0); },
     1, "setup.mrt is a FIFO, not a regular file; not written",
     [](const TempDir& dir, const TempDir&) { EXPECT_EQ(fs::status(dir / "setup.mrt").type(), fs::file_type::fifo); },
     {"setup.mrt"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, SetupSave, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the whole program: the setup that cannot be saved is asked again
// from its first question, and the race goes on once saving is declined.
TEST(SetupCrash, AReadOnlySetupAsksTheSetupAgainThroughTheDriver) {
  TempDir dir;
  testing_support::write_game_data(dir);
  dir.write("setup.mrt", kOldSetup);
  ASSERT_EQ(chmod((dir / "setup.mrt").c_str(), 0444), 0);
  const std::string script =
      "0 n\n"                                  // not the old setup
      "1 1\n1 <Enter>\n1 a\n1 o\n"             // one player, save: cannot
      "2 1\n2 <Enter>\n2 a\n2 n\n"             // the same again, no save
      "1000 <Space>\n2000 a\n2100 a\n3500 a\n";
  testing_support::GameRun run(dir, script, {"3"});

  EXPECT_EQ(run.status(), 0);
  const std::string asked = "Entering Setup...\nHow much players?\n1\n1 players enabled!!!\n\nKeys of player N° 1 ?\n"
                            "\nSave Setup ? (O/N)\n";
  EXPECT_NE(run.output().find("Run old setup (O/N) ?\n" + asked + "Mission Impossible (Write Protect...)\n\n" + asked +
                              "R\u00e9sultat:\n\nNo 1/1   time:2"),
            std::string::npos)
      << run.output();
  EXPECT_EQ(dir.read("setup.mrt"), kOldSetup);
}

}  // namespace
