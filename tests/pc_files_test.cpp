// The PC's files: which file a name opens for reading, what the host is told
// about the ones it cannot use, and writing that replaces a file whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "pc/files.h"
#include "pc/host_report.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::InDirectory;
using testing_support::TempDir;

// make fills both directories before the open. In the table, the current directory is searched
// first. Sound and picture names, in any letter case, fall back to the data directory, but
// setup.mrt, notes.txt and any name holding a path do not. A FIFO, a device or a directory under
// the name is reported and skipped.
struct ReadCase {
  const char* name;
  std::function<void(const TempDir& cwd, const TempDir& data)> make;
  const char* open;     // the name the game opens
  const char* content;  // what it reads; "<none>" when the open fails
  const char* told;     // found in what the host is told; "" when told nothing
};

// gtest uses this overload to print a parameter, so a failure shows the case name instead of
// dumping the std::function member.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

std::string read_all(std::FILE* f) {
  if (f == nullptr) return "<none>";
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

// ASSERT_EQ inside a void helper only returns from the helper on failure, and the test goes on
// with its next step.
void fifo(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }

struct Reading : ::testing::TestWithParam<ReadCase> {};

TEST_P(Reading, OpensTheFileItShould) {
  const ReadCase& c = GetParam();
  TempDir cwd;
  TempDir data;
  c.make(cwd, data);
  pc::HostReport report;
  std::string told;
  // Each report message is collected on its own line, so a case can search all of them with one
  // find.
  report.set_sink([&told](const std::string& text) { told += text + "\n"; });
  pc::Files files;
  files.set_data_dir(data.path());
  files.set_report(&report);
  // The relative names in the cases are looked up in cwd while in is alive.
  InDirectory in(cwd.path());

  // A FIFO could hold the open for ever: the open runs aside, and a writer
  // comes to free it if it takes too long.
  auto opened = std::async(std::launch::async, [&] { return read_all(files.open(c.open, "rb")); });
  if (opened.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    // A writer opening the FIFO releases a reader blocked in open. O_NONBLOCK keeps this open from
    // blocking too, because a reader is already waiting.
    const int fd = open(c.open, O_WRONLY | O_NONBLOCK);
    // Waits for the read to finish before the test fails, so the lambda never outlives the locals
    // it captured by reference.
    opened.wait();
    if (fd >= 0) close(fd);
    FAIL() << "opening " << c.open << " blocked";
  }
  EXPECT_EQ(opened.get(), c.content);
  // An empty told means the host must be told nothing at all, and not just nothing that matches.
  if (std::string(c.told).empty()) {
    EXPECT_EQ(told, "");
  } else {
    EXPECT_NE(told.find(c.told), std::string::npos) << "told: " << told;
  }
}

// clang-format off
const ReadCase kReadCases[] = {
    {"CurrentDirectoryFirst",
     [](const TempDir& cwd, const TempDir& data) { cwd.write_text("AH.wav", "cwd"); data.write_text("AH.wav", "data"); },
     "AH.wav", "cwd", ""},
    {"PictureFromTheDataDirectory",
     [](const TempDir&, const TempDir& data) { data.write_text("terrain.nik", "data"); },
     "terrain.nik", "data", ""},
    {"ExtensionInCapitals",
     [](const TempDir&, const TempDir& data) { data.write_text("PRESENT.PCX", "data"); },
     "PRESENT.PCX", "data", ""},
    {"SetupNeverFromTheDataDirectory",
     [](const TempDir&, const TempDir& data) { data.write_text("setup.mrt", "data"); },
     "setup.mrt", "<none>", ""},
    {"OtherFilesNeverFromTheDataDirectory",
     [](const TempDir&, const TempDir& data) { data.write_text("notes.txt", "data"); },
     "notes.txt", "<none>", ""},
    {"APathIsTakenAsGiven",
     [](const TempDir&, const TempDir& data) { data.write_text("terrain.nik", "data"); },
     "./terrain.nik", "<none>", ""},
    {"MissingEverywhere", [](const TempDir&, const TempDir&) {},
     "BEUARG.wav", "<none>", "BEUARG.wav is neither in the current directory ("},
    {"FifoNamedLikeASound",
     [](const TempDir& cwd, const TempDir& data) { fifo(cwd / "AH.wav"); data.write_text("AH.wav", "data"); },
     "AH.wav", "data", "AH.wav is a FIFO, not a regular file; the data directory's copy is used"},
    {"FifoNamedLikeTheSetup", [](const TempDir& cwd, const TempDir&) { fifo(cwd / "setup.mrt"); },
     "setup.mrt", "<none>", "setup.mrt is a FIFO, not a regular file; not read"},
    {"FifoInTheDataDirectory", [](const TempDir&, const TempDir& data) { fifo(data / "terrain.pal"); },
     "terrain.pal", "<none>", "terrain.pal is a FIFO, not a regular file; not read"},
    {"DeviceNamedLikeThePicture",
     [](const TempDir& cwd, const TempDir& data) {
       // The link is followed, so the name leads to a character device, and the data directory's
       // copy is read instead.
       fs::create_symlink("/dev/zero", cwd / "PRESENT.PCX");
       data.write_text("PRESENT.PCX", "data");
     },
     "PRESENT.PCX", "data", "PRESENT.PCX is a character device, not a regular file; the data directory's copy is used"},
    {"DirectoryNamedLikeAPicture",
     [](const TempDir& cwd, const TempDir& data) {
       // A directory with the picture's name does not block the fallback to the data directory.
       fs::create_directory(cwd / "1.nik");
       data.write_text("1.nik", "data");
     },
     "1.nik", "data", "1.nik is a directory, not a file; the data directory's copy is used"},
    {"SymbolicLinkToARegularFile",
     [](const TempDir& cwd, const TempDir&) {
       cwd.write_text("real", "linked");
       // A link to a regular file is read through without any report, even for setup.mrt, which
       // never falls back.
       fs::create_symlink("real", cwd / "setup.mrt");
     },
     "setup.mrt", "linked", ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Names, Reading, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Writing, GoesToTheCurrentDirectoryAndReplacesTheFileOnlyWhenClosed) {
  TempDir cwd;
  TempDir data;
  data.write_text("shared.nik", "data");
  cwd.write_text("shared.nik", "old");
  pc::Files files;
  files.set_data_dir(data.path());
  InDirectory in(cwd.path());

  // Writing goes to the current directory, even though the data directory also holds a file with
  // this name.
  std::FILE* w = files.open("shared.nik", "wb");
  ASSERT_NE(w, nullptr);
  std::fputs("new", w);
  std::fflush(w);
  // Even after fflush, the old content is still in place, so the new bytes have not reached this
  // name before close.
  EXPECT_EQ(read_all(std::fopen((cwd / "shared.nik").c_str(), "rb")), "old");
  EXPECT_EQ(files.close(w), 0);
  EXPECT_EQ(read_all(std::fopen((cwd / "shared.nik").c_str(), "rb")), "new");
  EXPECT_EQ(read_all(std::fopen((data / "shared.nik").c_str(), "rb")), "data");
  // Only one entry remains in cwd, so whatever file held the writes before close has not been left
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(cwd.path()), fs::directory_iterator{}), 1) << "a file left behind";
}

TEST(Writing, AFileThatCannotBeWrittenWholeLeavesTheOldOne) {
  TempDir cwd;
  cwd.write_text("setup.mrt", "old");
  pc::Files files;
  InDirectory in(cwd.path());
  std::FILE* w = files.open("setup.mrt", "wb");
  ASSERT_NE(w, nullptr);
  std::fgetc(w);  // reading a file open for writing sets its error flag
  std::fputs("new", w);
  // Because of the error flag, close fails with EOF and the old file is kept, not replaced by a
  // partial one.
  EXPECT_EQ(files.close(w), EOF);
  EXPECT_EQ(read_all(std::fopen((cwd / "setup.mrt").c_str(), "rb")), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(cwd.path()), fs::directory_iterator{}), 1) << "a file left behind";
}

TEST(Writing, AReadOnlyMachineWritesNothingAndStillReads) {
  TempDir cwd;
  cwd.write_text("setup.mrt", "old");
  pc::Files files;
  files.set_read_only(true);
  InDirectory in(cwd.path());
  // Every mode that could change or create a file is refused, both for an existing name and for a
  // new one.
  for (const char* mode : {"wb", "w", "ab", "r+b", "w+b"}) {
    EXPECT_EQ(files.open("setup.mrt", mode), nullptr) << mode;
    EXPECT_EQ(files.open("new.mrt", mode), nullptr) << mode;
  }
  EXPECT_EQ(read_all(files.open("setup.mrt", "rb")), "old");
  // A single entry means that no refused open created a file on the way.
  EXPECT_EQ(std::distance(fs::directory_iterator(cwd.path()), fs::directory_iterator{}), 1) << "a file was made";
}

TEST(Writing, ANewFileStaysReadableAndWritableByItsOwnerWhateverTheUmask) {
  struct stat st {};
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0777}}) {
    TempDir cwd;
    pc::Files files;
    InDirectory in(cwd.path());
    // The umask is changed only around the open and restored at once, so a failing ASSERT below
    // leaves the process's umask as it was.
    const mode_t before = umask(mask);
    std::FILE* w = files.open("setup.mrt", "wb");
    umask(before);
    ASSERT_NE(w, nullptr);
    std::fputs("1a", w);
    EXPECT_EQ(files.close(w), 0);
    ASSERT_EQ(stat((cwd / "setup.mrt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0600, 0600u) << "umask " << std::oct << mask;
    // Group and other bits follow 0666 under the mask: umask 022 gives 044, while 077 and 0777
    // give none. The owner keeps read and write even under 0777.
    EXPECT_EQ(st.st_mode & 0077, 0066u & ~mask & 0077) << "umask " << std::oct << mask;
  }
}

}  // namespace
