// The generator as a program: the same bytes on every run, only into the
// directory it is given, and a clear refusal without one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "artgen_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace artgen_test;
using testing_support::InDirectory;
using testing_support::TempDir;

// Every file one generator run must write; each is also compared with its copy in the build's data
// directory.
const char* const kDataFiles[] = {"terrain.nik", "terrain.pal", "1.nik",   "2.nik",       "3.nik",
                                  "4.nik",       "win.nik",     "loose.nik", "PRESENT.PCX", "AH.wav",
                                  "HAN.wav",     "premier.wav", "BEUARG.wav"};

// Runs the generator with `args` (already quoted); its exit status.
int run_generator(const std::string& args) {
  // Output is thrown away, so only the exit status tells the result; the single quotes keep spaces
  // in the generator's path from splitting it.
  const std::string command = std::string("'") + MARTELO_ARTGEN + "' " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // A generator ended by a signal yields -1 rather than a status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(ArtgenGenerator, WritesTheSameBytesOnEveryRun) {
  // Two separate directories, so the second run cannot see the first run's output.
  TempDir a, b;
  ASSERT_EQ(run_generator(quoted(a.path())), 0);
  ASSERT_EQ(run_generator(quoted(b.path())), 0);
  for (const char* name : kDataFiles) {
    const Bytes first = a.read(name);
    EXPECT_FALSE(first.empty()) << name;
    EXPECT_EQ(first, b.read(name)) << name;
    EXPECT_EQ(first, data_file(name)) << name << " differs from the build's data directory";
  }
}

TEST(ArtgenGenerator, WritesOnlyItsOwnFilesAndOnlyIntoTheDirectoryGiven) {
  TempDir out, cwd;
  // Files that belong to the user and must survive the run untouched.
  out.write("setup.mrt", {'1', 'a'});
  out.write_text("notes.txt", "mine");
  {
    // The run happens in an empty current directory, so any file written relative to it would show
    // up there. The directory is restored when here goes out of scope, before the checks.
    InDirectory here(cwd.path());
    ASSERT_EQ(run_generator(quoted(out.path())), 0);
  }
  EXPECT_EQ(out.read("setup.mrt"), (Bytes{'1', 'a'}));
  EXPECT_EQ(out.read("notes.txt"), (Bytes{'m', 'i', 'n', 'e'}));
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(out.path())) {
    (void)entry;
    ++files;
  }
  // The thirteen data files plus the two planted ones; any leftover file raises the count.
  EXPECT_EQ(files, std::size(kDataFiles) + 2) << "no temporary file is left behind";
  EXPECT_TRUE(fs::is_empty(cwd.path()));
}

TEST(ArtgenGenerator, ReplacesAnOlderFileWhole) {
  TempDir out;
  // Much longer than the generated file, so a write that did not truncate would leave this file's
  // tail behind.
  out.write("AH.wav", Bytes(100000, 0x55));
  ASSERT_EQ(run_generator(quoted(out.path())), 0);
  EXPECT_EQ(out.read("AH.wav"), data_file("AH.wav"));
}

TEST(ArtgenGenerator, RefusesToRunWithoutAnOutputDirectory) {
  TempDir cwd;
  InDirectory here(cwd.path());
  EXPECT_NE(run_generator(""), 0);
  // An option on its own does not count as an output directory.
  EXPECT_NE(run_generator("--png"), 0);
  EXPECT_TRUE(fs::is_empty(cwd.path()));
}

TEST(ArtgenGenerator, FailsWhenTheOutputCannotBeADirectory) {
  TempDir dir;
  dir.write_text("plain", "a file, not a directory");
  EXPECT_NE(run_generator(quoted(dir / "plain")), 0);
  // 23 is the length of the text written above, so the file is untouched.
  EXPECT_EQ(dir.read("plain").size(), 23u);
}

}  // namespace
