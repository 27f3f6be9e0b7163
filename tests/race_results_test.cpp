// The results table.
#include <gtest/gtest.h>

#include "game/race/race.h"
#include "support/scripted_machine.h"

namespace {

struct ResultsTest : ::testing::Test {
  testing_support::ScriptedMachine m;
  race::joueur jd[race::kMaxPlayers] = {};
};

TEST_F(ResultsTest, ListsPlayersInPlayerOrderWithTimeSpeedAndPace) {
  // Speed and rate come from DISTANCE, not from the 31 hits each finisher made: 30 / 15 = 2
  // hits/sec and 15000 / 30 = 500 ms per hit.
  race::nbjoueurglob = 4;
  race::DISTANCE = 30;
  // The output shows the last value as the place and the second as the time, with rows kept in
  // player order.
  jd[0] = {31, 15, 0, 0, 'a', 3};
  jd[1] = {31, 12, 0, 0, 's', 2};
  jd[2] = {12, 0, 0, 0, 'd', 0};  // did not finish
  jd[3] = {31, 10, 0, 0, 'f', 1};
  race::affiche_resultats(jd);
  EXPECT_EQ(m.machine.vga.mode(), 3);
  EXPECT_EQ(m.output(),
            "Résultat:\n\n"
            "No 3/4   time:15   speed:2.000000 hits/sec   rate:500.000000 ms/hits.\n"
            "No 2/4   time:12   speed:2.500000 hits/sec   rate:400.000000 ms/hits.\n"
            "No x/4\n"
            "No 1/4   time:10   speed:3.000000 hits/sec   rate:333.333333 ms/hits.\n");
}

// Only the time's low 16 bits are read, as a signed number; a negative result prints "No x" just
// as an unfinished runner does.
TEST_F(ResultsTest, TheTimeIsTakenToItsLow16BitsSigned) {
  race::nbjoueurglob = 2;
  race::DISTANCE = 10;
  jd[0] = {11, 65536 + 5, 0, 0, 'a', 1};  // reads as 5
  jd[1] = {11, 40000, 0, 0, 'b', 2};      // reads as -25536: no time
  race::affiche_resultats(jd);
  EXPECT_EQ(m.output(), "Résultat:\n\nNo 1/2   time:5   speed:2.000000 hits/sec   rate:500.000000 ms/hits.\nNo x/2\n");
}

}  // namespace
