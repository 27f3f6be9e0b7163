// The phones' server in a party, on the loopback interface: a phone's join
// and leave reach the lobby's desk (and wake the lobby with its key while it
// is open), each phone gets its own state, and the desk knows which phones
// are on the line.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "buzzers_server_fixture.h"
#include "frontend/buzzers/phone_desk.h"

namespace {

using frontend::buzzers::BuzzerServer;
using frontend::buzzers::CodePool;
using frontend::buzzers::PhoneDesk;
using frontend::buzzers::PhoneStates;
using frontend::buzzers::ServerConfig;
using frontend::buzzers::testing_fixture::kCode;
using frontend::buzzers::testing_fixture::welcome;
using testing_support::phone_target;
using testing_support::phone_token;
using testing_support::PhoneClient;

// The desk's callback types a phone's buzzer code into keyboard_ as an extended key. The server is
// given the desk, so it passes joins and leaves to it. keyboard_, codes_ and desk_ are declared
// before server_, so they are built before it and destroyed after it.
class PartyServerTest : public testing::Test {
 protected:
  PartyServerTest()
      : desk_([this](uint8_t code) { keyboard_.push(pc::KeyCode::extended(code)); }),
        server_(config(), keyboard_, codes_, {}, &desk_) {}

  // No report callback is set, unlike the shared fixture: these tests do not read what is told to
  // the host.
  static ServerConfig config() {
    ServerConfig c;
    c.bind_address = "127.0.0.1";
    c.port = 0;
    c.join_code = kCode;
    c.public_host = "127.0.0.1";
    return c;
  }

  std::unique_ptr<PhoneClient> join(int n) {
    return std::make_unique<PhoneClient>(server_.port(), phone_target(kCode, phone_token(n)));
  }

  // Polls every 2 ms for up to 5 s. It returns false on timeout, so an ASSERT fails instead of
  // hanging.
  template <class Done>
  bool eventually(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  pc::Keyboard keyboard_;
  CodePool codes_{48};
  PhoneDesk desk_;
  BuzzerServer server_;
};

TEST_F(PartyServerTest, AJoinIsAWishThatWakesTheOpenLobbyWithThePhonesKey) {
  auto phone = join(1);
  ASSERT_EQ(phone->receive(), welcome(1));
  ASSERT_TRUE(phone->send_text(R"({"t":"join","name":"Zoé"})"));
  // The first phone to join is welcomed as buzzer 1 and files its wish under code 0xB0.
  ASSERT_TRUE(eventually([&] { return desk_.wish_of(0xB0).has_value(); }));
  EXPECT_EQ(desk_.wish_of(0xB0)->name, "Zoé");
  EXPECT_EQ(desk_.wish_of(0xB0)->token, phone_token(1));
  // A wish while no lobby is open must not reach the keyboard.
  EXPECT_EQ(keyboard_.queued(), 0u) << "no lobby open: nothing typed into a race";

  // Once open() reports this one phone, later changes also press the phone's key.
  ASSERT_EQ(desk_.open().size(), 1u);
  ASSERT_TRUE(phone->send_text(R"({"t":"leave"})"));
  ASSERT_TRUE(eventually([&] { return keyboard_.queued() >= 2; }));
  // The extended key arrives as two bytes, 0 and then the buzzer code.
  EXPECT_EQ(keyboard_.read_key(), 0);
  EXPECT_EQ(keyboard_.read_key(), 0xB0);
  EXPECT_FALSE(desk_.wish_of(0xB0)->in);
  EXPECT_EQ(server_.stats().presses, 0u) << "a wish is no press";
}

TEST_F(PartyServerTest, EachPhoneGetsItsOwnStateAndANewcomerItsCurrentOne) {
  auto first = join(1);
  ASSERT_EQ(first->receive(), welcome(1));
  // The first string goes to every phone without its own entry. Only code 0xB1, the second phone,
  // gets its own.
  server_.follow(PhoneStates{R"({"t":"state","who":"others"})", {{0xB1, R"({"t":"state","who":"second"})"}}});
  EXPECT_EQ(first->receive(), R"({"t":"state","who":"others"})");
  auto second = join(2);
  ASSERT_EQ(second->receive(), welcome(2));
  // A newcomer receives the current state right after its welcome.
  EXPECT_EQ(second->receive(), R"({"t":"state","who":"second"})");

  // Only a change is sent: the first phone's state stays, the second's moves.
  server_.follow(PhoneStates{R"({"t":"state","who":"others"})", {{0xB1, R"({"t":"state","who":"second, 1st"})"}}});
  EXPECT_EQ(second->receive(), R"({"t":"state","who":"second, 1st"})");
  server_.follow(PhoneStates{R"({"t":"state","who":"others, later"})", {}});
  // The first phone receives this only because its shared state changed. The earlier follow left
  // it unchanged, so nothing was sent.
  EXPECT_EQ(first->receive(), R"({"t":"state","who":"others, later"})");
}

TEST_F(PartyServerTest, TheDeskKnowsWhichPhonesAreOnTheLine) {
  auto phone = join(1);
  ASSERT_EQ(phone->receive(), welcome(1));
  // The desk tracks connection by token, so the check is polled until the server has registered
  // the phone.
  ASSERT_TRUE(eventually([&] { return desk_.connected(phone_token(1)); }));
  EXPECT_TRUE(desk_.is_phone(0xB0));
  phone->close();
  ASSERT_TRUE(eventually([&] { return !desk_.connected(phone_token(1)); }));
  auto back = join(1);
  // Rejoining with the same token gives back buzzer 1, not a new one.
  ASSERT_EQ(back->receive(), welcome(1)) << "its buzzer again, by its token";
  EXPECT_TRUE(eventually([&] { return desk_.connected(phone_token(1)); }));
}

}  // namespace
