// A --party sitting as the interactive frontends play it: the lobby, the
// game's own setup typed for the host, the results' L back to the lobby,
// and standings that follow the players, on a virtual clock.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontend/headless/key_script.h"
#include "frontend/session/session.h"
#include "pc/exit_status.h"

namespace {

// Two guests join (a, l) and race 3 hits once the session's countdown on
// the title is over; at the results L goes back to the lobby, where a leaves
// and F11 joins; then a race of l and F11, and the keys end at its results.
constexpr char kScript[] =
    "0 a\n0 l\n0 <Tab>\n0 <F2>\n0 A\n0 n\n0 a\n0 <Enter>\n0 <Enter>\n"
    "5100 a\n5150 l\n5200 a\n5250 l\n5300 a\n5350 l\n"
    "7000 L\n"
    "7000 a\n7000 <F11>\n7000 <Enter>\n"
    "12100 <F11>\n12150 l\n12200 <F11>\n12250 l\n12300 <F11>\n12350 l\n";

TEST(PartySittingInteractive, LobbyRaceBackToTheLobbyAndAgain) {
  frontend::Options options;
  options.data_dir = MARTELO_DATA_DIR;
  options.gus.reset();
  options.party = true;
  options.record = false;
  options.game_args = {"martelo", "3"};
  std::istringstream in(kScript);
  const frontend::KeyScript script = frontend::parse_key_script(in);
  ASSERT_TRUE(script.error.empty()) << script.error;

  pc::VirtualClock clock;
  frontend::Session session(options, clock);
  session.machine().console.set_mirror(nullptr);
  std::vector<std::string> lobby;
  session.on_lobby([&lobby](const std::string& line) { lobby.push_back(line); });
  frontend::ScriptFeed feed(script.keys, clock, session.machine().keyboard);
  session.machine().keyboard.set_feed(&feed);
  const int status = session.play_sitting();
  session.machine().keyboard.set_feed(nullptr);
  EXPECT_EQ(status, pc::exit_status::kOk);

  std::string shown;
  for (const std::string& line : lobby) shown += line;
  EXPECT_NE(shown.find("Named: 1 Ana (a)\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Starting with 2 players: 1 Ana (a), 2 Player 2 (l)\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Starting with 2 players: 1 Player 1 (l), 2 Player 2 (F11)\n"), std::string::npos) << shown;

  // After the second race the standings follow the players: l raced twice
  // (8 + 8), Ana once (10), F11 once (10), Ana ahead by having raced first.
  // They are the party's, shown beside the game's table, never on its screen.
  const auto view = session.party_view();
  std::string standings;
  for (const std::string& line : view->standings) standings += line + "\n";
  EXPECT_NE(standings.find("Standings after 2 races:"), std::string::npos) << standings;
  EXPECT_NE(standings.find("1. Player 1 (l)   16 points"), std::string::npos) << standings;
  EXPECT_NE(standings.find("2. Ana (a)        10 points"), std::string::npos) << standings;
  EXPECT_NE(standings.find("3. Player 2 (F11) 10 points"), std::string::npos) << standings;
  EXPECT_EQ(view->prompt, "Enter: race again    R: replay    L: lobby    Esc: quit");
  EXPECT_EQ(view->stage, frontend::PartyStage::Results);
  ASSERT_EQ(view->players.size(), 2u);
  EXPECT_EQ(view->players[0].name, "Player 1");
  EXPECT_EQ(view->players[0].points, 16);
  EXPECT_EQ(view->players[0].standing, 1);
  EXPECT_EQ(view->players[1].key_label, "F11");
  EXPECT_EQ(view->players[1].standing, 3);

  std::string screen;
  const pc::TextScreen& text = session.machine().vga.text();
  for (int r = 0; r < pc::TextScreen::kRows; ++r) screen += text.row_text(r) + "\n";
  EXPECT_NE(screen.find("sultat:"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Standings"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Enter: race again"), std::string::npos) << screen;
}

}  // namespace
