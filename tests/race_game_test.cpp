// Whole runs of the game on the virtual PC, driven by key scripts.
#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"

namespace {

using testing_support::GameRun;
using testing_support::TempDir;

// Answers the start-up questions: no old setup, the players' keys, no save.
std::string setup_script(const std::string& count, const std::vector<std::string>& keys) {
  // Each script line is a virtual time in milliseconds followed by a key, as the title key "1000
  // <Space>" at 1 s shows. The answers come in order: "n" at 0 refuses the old setup, the count's
  // digits come at 1, Enter at 2, each player's key at 3, and "n" at 4 refuses the save.
  std::string s = "0 n\n";
  // Each character of the count is typed as its own key, so "20" sends "2" and then "0".
  for (char c : count) s += std::string("1 ") + c + "\n";
  s += "2 <Enter>\n";
  // An empty key list writes no key line, which matches a count of 0 asking for no key.
  for (const auto& k : keys) s += "3 " + k + "\n";
  s += "4 n\n";
  return s;
}

struct GameTest : ::testing::Test {
  // Every test starts from a fresh temporary directory with the game's data files written into it;
  // tests that break a file change it after this constructor has run.
  GameTest() { testing_support::write_game_data(dir); }
  TempDir dir;
};

TEST_F(GameTest, TwoPlayerRaceGivesPlacesTimesAndTheTable) {
  // The title waits for a key at 1 s, so the race starts at second 1.
  const std::string script = setup_script("2", {"a", "l"}) +
                             "1000 <Space>\n"
                             "2000 a\n2100 a\n3500 a\n"  // a finishes at 3.5 s: time 2
                             "3600 l\n4000 l\n5200 l\n"; // l finishes at 5.2 s: time 4
  // The argument "3" is the race distance, printed back as "Distance:3". Player a reaches it with
  // the hit at 3500 ms and player l with the hit at 5200 ms.
  GameRun run(dir, script, {"3"});
  EXPECT_EQ(run.status(), 0);
  const std::string& out = run.output();
  EXPECT_NE(out.find("Sorry no gus...\n"), std::string::npos);
  EXPECT_NE(out.find("\n\tEntering \"Martelo\" Vosk II Veva Vaved\n\nDistance:3\n\nRun old setup (O/N) ?\n"),
            std::string::npos);
  EXPECT_NE(out.find("2 players enabled!!!\n"), std::string::npos);
  EXPECT_NE(out.find("\nKeys of player N° 1 ?\n"), std::string::npos);
  // Speed is the distance over the time, and rate is the time in milliseconds per hit. For a, 3 /
  // 2 = 1.5 hits/sec and 2000 / 3 = 666.666667 ms. For l, 3 / 4 = 0.75 and 4000 / 3 = 1333.333333.
  const std::string table =
      "Résultat:\n\n"
      "No 1/2   time:2   speed:1.500000 hits/sec   rate:666.666667 ms/hits.\n"
      "No 2/2   time:4   speed:0.750000 hits/sec   rate:1333.333333 ms/hits.\n";
  // The table must be the last thing printed, so it is compared against the tail of the output.
  ASSERT_GE(out.size(), table.size());
  EXPECT_EQ(out.substr(out.size() - table.size()), table);
  // The table is also on the text screen.
  EXPECT_EQ(run.machine().vga.text().row_text(0), "R\x82sultat:");
  EXPECT_EQ(run.machine().vga.text().row_text(3), "No 2/2   time:4   speed:0.750000 hits/sec   rate:1333.333333 ms/hits.");
}

TEST_F(GameTest, TheFinishedRunnersStandAtTheFinishWithTheirPictures) {
  // Player a's three hits come at 2000, 2001 and 2003 ms, and l's at 2002, 2004 and 2005 ms, so a
  // wins and both runners finish.
  const std::string script = setup_script("2", {"a", "l"}) + "1000 <Space>\n2000 a\n2001 a\n2002 l\n2003 a\n2004 l\n2005 l\n";
  GameRun run(dir, script, {"3"});
  ASSERT_EQ(run.status(), 0);
  const uint8_t* screen = run.machine().vga.window();
  // 310 = 3 hits x (320 - 10) / 3; column 0 of every runner picture is transparent.
  for (int row : {0, 20, 39}) {
    EXPECT_EQ(screen[row * 320 + 311], testing_support::kRunnerColour[4]) << "winner, row " << row;
    // Column 310 falls on the picture's transparent column 0, so the track shows there.
    EXPECT_EQ(screen[row * 320 + 310], testing_support::fixture_track_pixel(310, row));
    EXPECT_EQ(screen[(40 + row) * 320 + 319], testing_support::kRunnerColour[5]) << "later finisher";
    // The start is clear again.
    EXPECT_EQ(screen[row * 320 + 5], testing_support::fixture_track_pixel(5, row));
  }
}

TEST_F(GameTest, EscEndsTheRaceAndUnfinishedRunnersHaveNoPlace) {
  // Player a's third hit at 3000 ms finishes it with time 2. Esc at 3100 ends the race, so the "s"
  // at 3200 is never counted and both s and d stay unfinished.
  const std::string script = setup_script("3", {"a", "s", "d"}) + "1000 <Space>\n1500 a\n2500 a\n3000 a\n3100 <Esc>\n3200 s\n";
  GameRun run(dir, script, {"3"});
  EXPECT_EQ(run.status(), 0);
  const std::string tail = "No 1/3   time:2   speed:1.500000 hits/sec   rate:666.666667 ms/hits.\nNo x/3\nNo x/3\n";
  EXPECT_EQ(run.output().substr(run.output().size() - tail.size()), tail);
}

TEST_F(GameTest, ZeroPlayersEndTheRaceAtOnceWithTheHeadingAlone) {
  // No arguments are passed. With zero players nothing waits for a hit, and the output ends with
  // the heading and its blank line.
  GameRun run(dir, setup_script("0", {}) + "1000 <Space>\n");
  EXPECT_EQ(run.status(), 0);
  EXPECT_NE(run.output().find("0 players enabled!!!\n"), std::string::npos);
  const std::string tail = "Résultat:\n\n";
  EXPECT_EQ(run.output().substr(run.output().size() - tail.size()), tail);
}

TEST_F(GameTest, AFinishInsideTheFirstSecondHasNoTime) {
  // With distance 2, the finish comes 0.2 s after the start at 1 s. The whole seconds are 0, and a
  // time of 0 prints "No x" just as an unfinished runner does; the 7 characters compared are "No
  // x/1\n".
  GameRun run(dir, setup_script("1", {"a"}) + "1000 <Space>\n1100 a\n1200 a\n", {"2"});
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(run.output().substr(run.output().size() - 7), "No x/1\n");
}

TEST_F(GameTest, TheSecondCodeOfAnExtendedTitleKeyCountsAsAHit) {
  // Up arrives as 0 then 48h, and 48h is "H": the title takes the 0, the
  // race's first pass takes 48h as a hit for the player who owns "H".
  GameRun run(dir, setup_script("1", {"H"}) + "1000 <Up>\n2500 H\n", {"2"});
  EXPECT_EQ(run.status(), 0);
  EXPECT_NE(run.output().find("No 1/1   time:1"), std::string::npos) << run.output();
}

TEST_F(GameTest, AnExtendedKeyAndKeysAboveCode127AreOrdinaryPlayerKeys) {
  // F11 (0, 85h) and "é" (82h) are both above 127.
  GameRun run(dir, setup_script("2", {"<F11>", "é"}) + "1000 <Space>\n2000 <F11>\n2100 é\n3000 <F11>\n4000 é\n", {"2"});
  EXPECT_EQ(run.status(), 0);
  EXPECT_NE(run.output().find("No 1/2   time:2"), std::string::npos) << run.output();
  EXPECT_NE(run.output().find("No 2/2   time:3"), std::string::npos) << run.output();
}

TEST_F(GameTest, TwoPlayersOfASetupFileWithOneKeyAdvanceTogether) {
  // The file holds the count as the character "2" followed by one key byte per player, and both
  // players own "k".
  dir.write("setup.mrt", {'2', 'k', 'k'});
  // "o" takes the old setup, so no other setup question is asked. Each "k" moves both runners, and
  // the hit at 3000 ms brings both to distance 2 with time 2.
  GameRun run(dir, "0 o\n1000 <Space>\n2000 k\n3000 k\n", {"2"});
  EXPECT_EQ(run.status(), 0);
  EXPECT_NE(run.output().find("\n2 players!!!\n"), std::string::npos);
  // Both reach the distance in the same pass: places 1 and 2 in index order.
  EXPECT_NE(run.output().find("No 1/2   time:2"), std::string::npos);
  EXPECT_NE(run.output().find("No 2/2   time:2"), std::string::npos);
}

TEST_F(GameTest, TheKeysRunningOutEndTheRunWithStatus3) {
  // The script ends with the only runner one hit in, so the race can never finish and the run
  // stops with status 3 instead of waiting.
  GameRun run(dir, setup_script("1", {"a"}) + "1000 <Space>\n1500 a\n");
  EXPECT_EQ(run.status(), 3);
}

struct DistanceCase {
  const char* name;
  const char* text;
};

class BadDistance : public GameTest, public ::testing::WithParamInterface<DistanceCase> {};

// A refused distance stops the run with status 2 before anything is printed.
TEST_P(BadDistance, IsRefusedBeforeAnythingHappens) {
  GameRun run(dir, "", {GetParam().text});
  EXPECT_EQ(run.status(), 2);
  EXPECT_EQ(run.output(), "");
}

// 32767 is refused, while 32766 is raced to the finish further down. "65536" has low 16 bits of 0.
// "-65531" has low 16 bits of 5 (-65531 + 65536) and is still refused.
INSTANTIATE_TEST_SUITE_P(Arguments, BadDistance,
                         ::testing::Values(DistanceCase{"Zero", "0"}, DistanceCase{"Negative", "-1"},
                                           DistanceCase{"LargestSigned16Bits", "32767"},
                                           DistanceCase{"AboveSigned16Bits", "32768"},
                                           DistanceCase{"Huge", "99999999999"}, DistanceCase{"Letters", "abc"},
                                           DistanceCase{"Empty", ""}, DistanceCase{"LowBitsZero", "65536"},
                                           DistanceCase{"NegativeWhoseLowBitsWouldRace", "-65531"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The argument converted as a decimal long integer kept to 16 bits: what
// follows the digits is ignored.
struct ReadDistanceCase {
  const char* name;
  const char* text;
  const char* told;
};

class ReadDistance : public GameTest, public ::testing::WithParamInterface<ReadDistanceCase> {};

// With zero players no key is asked, so "n" answers the save question, Space passes the title, and
// the race ends at once with status 0.
TEST_P(ReadDistance, IsTheGamesConversion) {
  // No players: the race ends at once.
  GameRun run(dir, "0 n\n1 0\n1 <Enter>\n2 n\n3 <Space>\n4 x\n", {GetParam().text});
  EXPECT_EQ(run.status(), 0);
  EXPECT_NE(run.output().find(GetParam().told), std::string::npos) << run.output();
}

// "65541" keeps only its low 16 bits, 65541 - 65536 = 5, and "1.5" stops at the point, giving 1.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ReadDistance,
    ::testing::Values(ReadDistanceCase{"TrailingLetters", "12abc", "\nDistance:12\n"},
                      ReadDistanceCase{"LeadingSpace", " 5", "\nDistance:5\n"},
                      ReadDistanceCase{"PlusSign", "+5", "\nDistance:5\n"},
                      ReadDistanceCase{"Fraction", "1.5", "\nDistance:1\n"},
                      ReadDistanceCase{"KeptTo16Bits", "65541", "\nDistance:5\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, ARaceOfTheLargestDistanceFinishes) {
  std::string script = setup_script("2", {"a", "l"}) + "1000 <Space>\n";
  // All 32766 of a's hits come at 2000 ms, one second after the start, and all of l's at 3000 ms.
  for (int hit = 0; hit < 32766; ++hit) script += "2000 a\n";
  for (int hit = 0; hit < 32766; ++hit) script += "3000 l\n";
  GameRun run(dir, script, {"32766"});
  EXPECT_EQ(run.status(), 0);
  EXPECT_NE(run.output().find("Distance:32766\n"), std::string::npos);
  // 32766 hits in 1 s is 32766 hits/sec at 1000 / 32766 = 0.030519 ms per hit. In 2 s it is 16383
  // hits/sec at 2000 / 32766 = 0.061039 ms per hit.
  const std::string table =
      "No 1/2   time:1   speed:32766.000000 hits/sec   rate:0.030519 ms/hits.\n"
      "No 2/2   time:2   speed:16383.000000 hits/sec   rate:0.061039 ms/hits.\n";
  ASSERT_GE(run.output().size(), table.size());
  EXPECT_EQ(run.output().substr(run.output().size() - table.size()), table);
  // Both stand at the finish: 32766 hits of (320 - 10) / 32766 pixels.
  const uint8_t* screen = run.machine().vga.window();
  // Rows 20 and 60 fall in the first and second runner's bands.
  EXPECT_EQ(screen[20 * 320 + 311], testing_support::kRunnerColour[4]);
  EXPECT_EQ(screen[60 * 320 + 311], testing_support::kRunnerColour[5]);
}

struct BrokenFile {
  const char* name;
  const char* file;
  std::vector<uint8_t> bytes;  // empty: the file is removed
};

class BrokenData : public GameTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenData, StopsBeforeGraphicsModeWithStatus1) {
  const BrokenFile& b = GetParam();
  // An empty byte list removes the file, and any other list replaces its contents.
  if (b.bytes.empty()) {
    std::filesystem::remove(dir / b.file);
  } else {
    dir.write(b.file, b.bytes);
  }
  GameRun run(dir, setup_script("1", {"a"}) + "1000 <Space>\n");
  // Status 1, with the video mode still 3 and no setup question printed, shows the data files are
  // checked before the setup and before graphics mode.
  EXPECT_EQ(run.status(), 1);
  EXPECT_EQ(run.machine().vga.mode(), 3);
  EXPECT_EQ(run.output().find("Run old setup"), std::string::npos);
}

// The one-row-short track holds 320 x 199 = 63680 pixels, under the 64000 a screen needs. The
// truncated runner's header gives 10 x 40 = 400 pixels but the file holds only 100.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenData,
    ::testing::Values(
        BrokenFile{"TrackMissing", "terrain.nik", {}}, BrokenFile{"LoserMissing", "loose.nik", {}},
        BrokenFile{"PaletteMissing", "terrain.pal", {}},
        BrokenFile{"TrackTooShort", "terrain.nik",
                   testing_support::nik_bytes(320, 100, std::vector<uint8_t>(32000, 1))},
        BrokenFile{"TrackOneRowShort", "terrain.nik",
                   testing_support::nik_bytes(320, 199, std::vector<uint8_t>(320 * 199, 1))},
        BrokenFile{"WinnerOfAnotherSize", "win.nik", testing_support::nik_bytes(12, 40, std::vector<uint8_t>(480, 1))},
        BrokenFile{"RunnerTruncated", "2.nik", testing_support::nik_bytes(10, 40, std::vector<uint8_t>(100, 1))},
        BrokenFile{"PaletteShort", "terrain.pal", std::vector<uint8_t>(700, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// A track of any size that holds 64,000 pixels is read as the screen's 200
// rows of 320 from its first byte; bytes after those are not read.
struct OddTrack {
  const char* name;
  int16_t width;
  int16_t height;
};

class OddTrackSize : public GameTest, public ::testing::WithParamInterface<OddTrack> {};

TEST_P(OddTrackSize, RacesOnTheFirst64000Bytes) {
  const OddTrack& t = GetParam();
  // 320 x 201 = 64320, 640 x 100 = 64000, 256 x 250 = 64000 and 255 x 257 = 65535, so every case
  // holds at least the 64000 screen pixels. Only the first 64000 get the track pattern, and the
  // rest stay 0xEE.
  std::vector<uint8_t> pixels(static_cast<std::size_t>(t.width) * t.height, 0xEE);
  for (int i = 0; i < 320 * 200; ++i) pixels[i] = testing_support::fixture_track_pixel(i % 320, i / 320);
  dir.write("terrain.nik", testing_support::nik_bytes(t.width, t.height, pixels));
  const std::string script = setup_script("2", {"a", "l"}) +
                             "1000 <Space>\n2000 a\n2001 a\n2002 l\n2003 a\n2004 l\n2005 l\n";
  GameRun run(dir, script, {"3"});
  ASSERT_EQ(run.status(), 0) << run.output();
  const uint8_t* screen = run.machine().vga.window();
  // The two runners' lanes span rows 0 to 79, so from row 80 on the finish column must still show
  // the track.
  for (int row = 0; row < 200; ++row) {
    // The start, where both runners were erased, and the rows no runner crossed.
    ASSERT_EQ(screen[row * 320 + 5], testing_support::fixture_track_pixel(5, row)) << "row " << row;
    if (row >= 80) {
      ASSERT_EQ(screen[row * 320 + 319], testing_support::fixture_track_pixel(319, row)) << "row " << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, OddTrackSize,
                         ::testing::Values(OddTrack{"OneRowMore", 320, 201}, OddTrack{"TwiceAsWide", 640, 100},
                                           OddTrack{"Square", 256, 250}, OddTrack{"LargestBlock", 255, 257}),
                         [](const auto& info) { return std::string(info.param.name); });

// The title picture is only ever shown: whatever the file holds, or none at
// all, the race runs.
class OddTitle : public GameTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(OddTitle, TheRaceRunsAllTheSame) {
  const BrokenFile& b = GetParam();
  if (b.bytes.empty()) {
    std::filesystem::remove(dir / b.file);
  } else {
    dir.write(b.file, b.bytes);
  }
  // With distance 1, the single hit at 2500 ms finishes the race with time 1.
  GameRun run(dir, setup_script("1", {"a"}) + "1000 <Space>\n2500 a\n", {"1"});
  EXPECT_EQ(run.status(), 0);
  EXPECT_NE(run.output().find("No 1/1   time:1"), std::string::npos) << run.output();
}

std::vector<uint8_t> title_with_junk_after_the_palette() {
  std::vector<uint8_t> bytes = testing_support::title_pcx_bytes(7);
  // Appends 5000 bytes after the file's last byte, which ends the palette.
  bytes.insert(bytes.end(), 5000, 1);
  return bytes;
}

std::vector<uint8_t> title_without_marker() {
  std::vector<uint8_t> bytes = testing_support::title_pcx_bytes(7);
  // In a 256-colour PCX file the last 768 bytes are the palette and the byte just before them is
  // its marker; this sets that marker to 0x0D.
  bytes[bytes.size() - 769] = 0x0D;
  return bytes;
}

// "HeaderOnly" is 128 zero bytes, the size of a PCX header, with no picture data after it.
INSTANTIATE_TEST_SUITE_P(
    Files, OddTitle,
    ::testing::Values(BrokenFile{"Missing", "PRESENT.PCX", {}},
                      BrokenFile{"WithoutMarker", "PRESENT.PCX", title_without_marker()},
                      BrokenFile{"JunkAfterThePalette", "PRESENT.PCX", title_with_junk_after_the_palette()},
                      BrokenFile{"HeaderOnly", "PRESENT.PCX", std::vector<uint8_t>(128, 0)},
                      BrokenFile{"TooShortForAPicture", "PRESENT.PCX", std::vector<uint8_t>(300, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
