// Wrong join codes tried in bulk against the buzzer server on the loopback
// interface, its addresses 127.0.0.x standing for a network's machines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "buzzers_server_fixture.h"

namespace frontend::buzzers {
namespace {

using namespace testing_fixture;

const std::string kWrongCode = "00000000";

// 0 when the phone joins; else the close code it is refused with (or the
// HTTP status, when not even opened).
int try_code(uint16_t port, const std::string& code, int phone, const std::string& from) {
  PhoneClient client(port, phone_target(code, phone_token(phone)), PhoneFrom{from, {}});
  if (!client.open()) return client.http_status();
  return client.receive() ? 0 : client.closed_code();
}

TEST_F(BuzzerServerTest, AnAddressGuessingCodesWaitsLongerAfterEachWhileOthersJoin) {
  const std::string guesser = "127.0.0.2";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(try_code(server_.port(), kWrongCode, 1, guesser), 4001) << i;
  // Now the guesser waits: even the right code is not checked.
  EXPECT_EQ(try_code(server_.port(), kCode, 1, guesser), 4002);
  EXPECT_EQ(try_code(server_.port(), kWrongCode, 1, guesser), 4002);
  // Another machine joins as ever.
  auto phone = join(2, "127.0.0.3");
  ASSERT_TRUE(phone->open());
  EXPECT_EQ(phone->receive(), welcome(1));

  const ServerStats s = server_.stats();
  EXPECT_EQ(s.wrong_codes, 3u);
  EXPECT_EQ(s.refused_wait, 2u);
  EXPECT_EQ(s.connected, 1);
  const std::vector<std::string> told = lines();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], "phones: a wrong join code from 127.0.0.2");
  EXPECT_EQ(told[1], "phones: 3 wrong join codes from 127.0.0.2; it waits 1 second before its next is checked");
}

TEST_F(BuzzerServerTest, WrongCodesFromManyAddressesStopNewcomersButNotPhonesThatJoinedBefore) {
  auto known = join(1, "127.0.0.50");
  ASSERT_TRUE(known->open());
  known->close();
  wait_for([](const ServerStats& st) { return st.connected == 0; });
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(try_code(server_.port(), kWrongCode, 100 + i, "127.0.1." + std::to_string(i + 1)), 4001) << i;
  }
  EXPECT_EQ(try_code(server_.port(), kCode, 2, "127.0.0.60"), 4002);  // a newcomer waits a few seconds
  auto back = join(1, "127.0.0.50");                                  // the phone it knows does not
  ASSERT_TRUE(back->open());
  EXPECT_EQ(back->receive(), welcome(1));
  const std::vector<std::string> told = lines();
  EXPECT_TRUE(std::any_of(told.begin(), told.end(),
                          [](const std::string& l) { return l.find("too fast") != std::string::npos; }));
}

}  // namespace
}  // namespace frontend::buzzers
