// The player setup dialogue and the setup file.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "game/race/race.h"
#include "support/scripted_machine.h"
#include "support/temp_dir.h"

namespace {

using testing_support::InDirectory;
using testing_support::ScriptedMachine;
using testing_support::TempDir;

// in_dir is declared after dir, so the temporary directory exists before the working directory
// moves into it, and setup.mrt is read and written there.
struct SetupTest : ::testing::Test {
  SetupTest() : in_dir(dir.path()) {}
  TempDir dir;
  InDirectory in_dir;
  race::joueur jd[race::kMaxPlayers] = {};
};

TEST_F(SetupTest, SavesTheKeysOfFourPlayers) {
  // The count's digit is followed by Enter, and "o" answers yes to the save question.
  ScriptedMachine m("0 4\n0 <Enter>\n0 a\n0 s\n0 k\n0 l\n0 o\n");
  jd[0].vinstant = 1.5f;
  EXPECT_EQ(race::initjoueurinteractif(jd), 0);
  EXPECT_EQ(race::nbjoueurglob, 4);
  // The file holds the count as the character "4" (34h) followed by one byte per key, in player
  // order.
  EXPECT_EQ(dir.read("setup.mrt"), (std::vector<uint8_t>{0x34, 0x61, 0x73, 0x6B, 0x6C}));
  // No "setup.mrt.new" file remains after the save.
  EXPECT_FALSE(std::filesystem::exists(dir / "setup.mrt.new"));
  EXPECT_EQ(jd[2].touche, 'k');
  EXPECT_EQ(jd[0].vinstant, 1.5f);  // left as it was
  EXPECT_EQ(m.output(),
            "Entering Setup...\nHow much players?\n4\n4 players enabled!!!\n"
            "\nKeys of player N° 1 ?\n\nKeys of player N° 2 ?\n\nKeys of player N° 3 ?\n"
            "\nKeys of player N° 4 ?\n\nSave Setup ? (O/N)\nSetup saved...\n");
}

TEST_F(SetupTest, RefusesEscAndTakenKeysAndAsksTheSamePlayerAgain) {
  // Up is 0, 48h: the same code as "H", which player 1 already owns.
  ScriptedMachine m("0 2\n0 <Enter>\n0 H\n0 <Esc>\n0 <Up>\n0 H\n0 j\n0 n\n");
  EXPECT_EQ(race::initjoueurinteractif(jd), 0);
  EXPECT_EQ(jd[1].touche, 'j');
  EXPECT_EQ(m.output(),
            "Entering Setup...\nHow much players?\n2\n2 players enabled!!!\n"
            "\nKeys of player N° 1 ?\n"
            "\nKeys of player N° 2 ?\nNaaaaaaan, celle la je me la reserve de touche...\n"
            "\nKeys of player N° 2 ?\nGnaGnaGna, This key is already used by the player 1, retry please...\n"
            "\nKeys of player N° 2 ?\nGnaGnaGna, This key is already used by the player 1, retry please...\n"
            "\nKeys of player N° 2 ?\n\nSave Setup ? (O/N)\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "setup.mrt"));  // "n": not saved
}

TEST_F(SetupTest, AsksAgainForACountThatIsNotFrom0To20) {
  // 21, -1 and a non-number are each refused with a message holding "Oups: Too much". 20 is
  // accepted and then needs 20 keys, "a" to "t", before "N" refuses the save.
  ScriptedMachine m(
      "0 2\n0 1\n0 <Enter>\n"    // 21
      "0 -\n0 1\n0 <Enter>\n"    // -1
      "0 x\n0 <Enter>\n"         // not a number
      "0 2\n0 0\n0 <Enter>\n"    // 20 is accepted
      "0 a\n0 b\n0 c\n0 d\n0 e\n0 f\n0 g\n0 h\n0 i\n0 j\n0 k\n0 l\n0 m\n0 n\n0 o\n0 p\n0 q\n0 r\n0 s\n0 t\n0 N\n");
  EXPECT_EQ(race::initjoueurinteractif(jd), 0);
  EXPECT_EQ(race::nbjoueurglob, 20);
  const std::string out = m.output();
  std::size_t retries = 0;
  for (auto p = out.find("Oups: Too much"); p != std::string::npos; p = out.find("Oups: Too much", p + 1)) ++retries;
  EXPECT_EQ(retries, 3u);
  EXPECT_NE(out.find("20 players enabled!!!"), std::string::npos);
}

TEST_F(SetupTest, ZeroPlayersAreAcceptedAndAskedNoKey) {
  // With a count of 0 no key question is printed, and "n" answers the save question straight away.
  ScriptedMachine m("0 0\n0 <Enter>\n0 n\n");
  EXPECT_EQ(race::initjoueurinteractif(jd), 0);
  EXPECT_EQ(race::nbjoueurglob, 0);
  EXPECT_EQ(m.output(), "Entering Setup...\nHow much players?\n0\n0 players enabled!!!\n\nSave Setup ? (O/N)\n");
}

TEST_F(SetupTest, AKeyPressedDuringTheSavePauseIsTheAnswer) {
  // The "n" is typed before the question is even printed.
  ScriptedMachine m("0 1\n0 <Enter>\n0 a\n0 n\n");
  EXPECT_EQ(race::initjoueurinteractif(jd), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "setup.mrt"));
}

TEST_F(SetupTest, AReadOnlyDirectoryGivesWriteProtectAndKeepsTheOldSetup) {
  dir.write("setup.mrt", {'1', 'z'});
  // root writes into read-only directories; the read-only file, which
  // holds for root too, is a row of the save table.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  // Making the directory read-only makes the save fail. The call returns 1, the player count keeps
  // its earlier 7, and the old file's two bytes stay as they were.
  chmod(dir.path().c_str(), 0555);
  ScriptedMachine m("0 1\n0 <Enter>\n0 a\n0 o\n");
  race::nbjoueurglob = 7;
  EXPECT_EQ(race::initjoueurinteractif(jd), 1);
  EXPECT_EQ(race::nbjoueurglob, 7);
  const std::string out = m.output();
  const std::string message = "Save Setup ? (O/N)\nMission Impossible (Write Protect...)\n\n";
  EXPECT_EQ(out.substr(out.size() - message.size()), message);
  // Write permission comes back before the file is read and before the directory is removed.
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(dir.read("setup.mrt"), (std::vector<uint8_t>{'1', 'z'}));
}

TEST_F(SetupTest, ASaveReplacesTheOldFileWhole) {
  dir.write("setup.mrt", {'3', 'x', 'y', 'z'});
  ScriptedMachine m("0 1\n0 <Enter>\n0 q\n0 o\n");
  EXPECT_EQ(race::initjoueurinteractif(jd), 0);
  // The old four bytes are gone, not overwritten in part: only the count "1" and the key "q"
  // remain.
  EXPECT_EQ(dir.read("setup.mrt"), (std::vector<uint8_t>{'1', 'q'}));
}

TEST_F(SetupTest, LoadsASavedSetup) {
  dir.write("setup.mrt", {'4', 'a', 's', 'k', 'l', 'Z'});  // a trailing byte is not read
  ScriptedMachine m;
  // Every record gets nonzero values first, so the load's resets, and what it leaves as it was,
  // can be seen.
  for (auto& j : jd) j = race::joueur{5, 9, 3, 2.0f, 'q', 4};
  EXPECT_EQ(race::initjoueur(jd), 0);
  EXPECT_EQ(race::nbjoueurglob, 4);
  EXPECT_EQ(m.output(), "\n4 players!!!\n");
  EXPECT_EQ(jd[3].touche, 'l');
  EXPECT_EQ(jd[3].curpos, 0);
  EXPECT_EQ(jd[3].hdebinstant, 0);
  EXPECT_EQ(jd[3].curinstant, 0);
  EXPECT_EQ(jd[3].fini, 0);
  EXPECT_EQ(jd[3].vinstant, 2.0f);
  EXPECT_EQ(jd[4].touche, 'q');  // records past the count are not touched
}

TEST_F(SetupTest, TheRoundTripKeepsTwentyPlayersAndHighKeys) {
  {
    // F12 and "é" go to players 1 and 2, then "a" to "r" go to the other 18.
    std::string script = "0 2\n0 0\n0 <Enter>\n0 <F12>\n0 é\n";
    const char* rest = "abcdefghijklmnopqr";
    for (const char* c = rest; *c; ++c) script += std::string("0 ") + *c + "\n";
    script += "0 o\n";
    ScriptedMachine m(script);
    ASSERT_EQ(race::initjoueurinteractif(jd), 0);
  }
  race::joueur loaded[race::kMaxPlayers] = {};
  ScriptedMachine m;
  ASSERT_EQ(race::initjoueur(loaded), 0);
  EXPECT_EQ(race::nbjoueurglob, 20);
  // 20 players are stored as '0' + 20 = 68 = 44h, past the digits. F12's key is kept as 86h and
  // é's as 82h.
  EXPECT_EQ(dir.read("setup.mrt")[0], 0x44);
  EXPECT_EQ(static_cast<uint8_t>(loaded[0].touche), 0x86);
  EXPECT_EQ(static_cast<uint8_t>(loaded[1].touche), 0x82);
  EXPECT_EQ(loaded[19].touche, 'r');
}

struct BadSetupFile {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* message;
};

class BadSetup : public SetupTest, public ::testing::WithParamInterface<BadSetupFile> {};

TEST_P(BadSetup, IsTreatedAsUnreadable) {
  dir.write("setup.mrt", GetParam().bytes);
  ScriptedMachine m;
  race::nbjoueurglob = 3;
  // A refused file returns 1 and leaves the player count at its earlier 3.
  EXPECT_EQ(race::initjoueur(jd), 1);
  EXPECT_EQ(race::nbjoueurglob, 3);
  EXPECT_NE(m.output().find(GetParam().message), std::string::npos) << m.output();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSetup,
    ::testing::Values(BadSetupFile{"Empty", {}, "empty"}, BadSetupFile{"TwentyOnePlayers", {'0' + 21, 'a'}, "0 to 20 players"},
                      BadSetupFile{"CountBelowZero", {'/', 'a'}, "0 to 20 players"},
                      BadSetupFile{"CountByteFF", {0xFF}, "0 to 20 players"},
                      BadSetupFile{"OneKeyShort", {'3', 'a', 'b'}, "keys missing"},
                      BadSetupFile{"NoKeys", {'1'}, "keys missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupTest, AMissingFileIsNotFound) {
  ScriptedMachine m;
  // A missing file also returns 1, with its own message and nothing else printed.
  EXPECT_EQ(race::initjoueur(jd), 1);
  EXPECT_EQ(m.output(), "Mission Impossible...(File not found...)\n\n");
}

}  // namespace
