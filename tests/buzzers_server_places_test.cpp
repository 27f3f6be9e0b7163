// A player's buzzer and place are its own: newcomers in numbers take
// neither, on the buzzer server on the loopback interface.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "buzzers_server_fixture.h"

namespace frontend::buzzers {
namespace {

using namespace testing_fixture;

TEST_F(BuzzerServerTest, APlayersPhoneBackFromItsLockScreenFindsItsBuzzerWhateverCameMeanwhile) {
  auto player = join(1);
  ASSERT_EQ(player->receive(), welcome(1));
  codes_.keep_for_players({0xB0});
  player->close();
  wait_for([](const ServerStats& st) { return st.connected == 0; });
  // Forty-seven newcomers, each leaving at once: every other code is handed out.
  for (int i = 0; i < 47; ++i) {
    auto thief = join(100 + i);
    ASSERT_TRUE(thief->open()) << i;
    ASSERT_NE(thief->receive(), welcome(1)) << i;
    thief->close();
    wait_for([](const ServerStats& st) { return st.connected == 0; });
  }
  auto back = join(1);
  ASSERT_TRUE(back->open());
  EXPECT_EQ(back->receive(), welcome(1));
}

TEST_F(BuzzerServerTest, WhenFullAPlayersPhoneSendsAwayAnIdleOneAndIdleNewcomersAreRefused) {
  std::vector<std::unique_ptr<PhoneClient>> phones;
  for (int i = 1; i <= 20; ++i) {
    phones.push_back(join(i));
    ASSERT_EQ(phones.back()->receive(), welcome(i));
  }
  codes_.keep_for_players({0xB0, 0xB1});  // phones 1 and 2 are players
  phones[0]->close();                     // player 1's lock screen
  wait_for([](const ServerStats& st) { return st.connected == 19; });
  auto idle = join(21);
  ASSERT_EQ(idle->receive(), welcome(21));

  auto back = join(1);  // every place is taken: the idle newcomer goes
  ASSERT_TRUE(back->open());
  EXPECT_EQ(back->receive(), welcome(1));
  const PhoneClient::Closed sent_away = idle->wait_closed();
  EXPECT_EQ(sent_away.code, 1013);
  EXPECT_EQ(sent_away.reason, "The party is full: 20 phones");

  auto another = join(22);  // no player's: refused
  ASSERT_TRUE(another->open());
  EXPECT_EQ(another->wait_closed().code, 1013);
  const ServerStats s = wait_for([](const ServerStats& st) { return st.refused_full == 2; });
  EXPECT_EQ(s.connected, 20);
  EXPECT_EQ(s.refused_full, 2u);
}

}  // namespace
}  // namespace frontend::buzzers
