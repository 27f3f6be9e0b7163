// The phones' buzzer server on the loopback interface, with WebSocket
// clients as phones: joining, the join code, the limits, coming back, and
// what reaches the PC's keyboard.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "buzzers_server_fixture.h"

namespace frontend::buzzers {
namespace {

using namespace testing_fixture;

TEST_F(BuzzerServerTest, APhoneWithTheCodeJoinsAndItsPressesAreItsBuzzersKey) {
  auto first = join(1);
  ASSERT_TRUE(first->open());
  // open() tells whether the upgrade succeeded; the welcome carries the phone's number.
  EXPECT_EQ(first->receive(), welcome(1));
  auto second = join(2);
  ASSERT_TRUE(second->open());
  EXPECT_EQ(second->receive(), welcome(2));

  // Each press lands before the next is sent: two sockets' presses have no
  // order of their own.
  ServerStats s;
  // The number of presses sent so far; each wait ends only when the server's count reaches it.
  uint64_t sent = 0;
  for (PhoneClient* phone : {first.get(), second.get(), first.get()}) {
    ASSERT_TRUE(phone->press());
    ++sent;
    // `sent` is captured by value, so each wait compares against that round's count.
    s = wait_for([sent](const ServerStats& st) { return st.presses == sent; });
  }
  EXPECT_EQ(s.connected, 2);
  // Phone 1's presses become key 0xB0 and phone 2's 0xB1, in the order sent because each press was
  // waited for.
  EXPECT_EQ(queued_buzzers(), (std::vector<uint8_t>{0xB0, 0xB1, 0xB0}));
}

TEST_F(BuzzerServerTest, TheAddressShownHoldsTheJoinCode) {
  // The shown URL is built from the loopback address, the port and the join code.
  EXPECT_EQ(server_.url(), "http://127.0.0.1:" + std::to_string(server_.port()) + "/?code=" + kCode);
  EXPECT_EQ(server_.join_code(), kCode);
}

struct RefusedRow {
  const char* name;
  std::string target;
  int status;      // of the upgrade's answer: 101 when it opens, only to be closed ...
  int close_code;  // ... with this code, its reason for the page
};

class RefusedJoin : public BuzzerServerTest, public testing::WithParamInterface<RefusedRow> {};

TEST_P(RefusedJoin, IsToldWhyAndNothingReachesTheGame) {
  PhoneClient phone(server_.port(), GetParam().target);
  // Only a 101 answer leaves an open WebSocket.
  EXPECT_EQ(phone.open(), GetParam().status == 101);
  EXPECT_EQ(phone.http_status(), GetParam().status);
  // Rows answered 101 are accepted at the upgrade and then closed with the row's code; for 400 and
  // 404 there is no socket to wait on.
  if (phone.open()) {
    const PhoneClient::Closed closed = phone.wait_closed();
    EXPECT_EQ(closed.code, GetParam().close_code);
    EXPECT_EQ(closed.reason, "The join code is wrong");
  }
  const ServerStats s = server_.stats();
  EXPECT_EQ(s.connected, 0);
  // Each row counts exactly one refused join, whether it was refused at the upgrade or after it.
  EXPECT_EQ(s.refused_join, 1u);
  EXPECT_EQ(keyboard_.queued(), 0u);
}

// A missing or wrong code passes the upgrade and is then closed with 4001; a missing or short
// token is answered 400, and another path 404 even with a code and a token.
const RefusedRow kRefusedRows[] = {
    {"no_code", "/ws?token=" + phone_token(1), 101, 4001},
    {"wrong_code", phone_target("482916", phone_token(1)), 101, 4001},
    {"no_token", std::string("/ws?code=") + kCode, 400, 0},
    {"bad_token", phone_target(kCode, "short"), 400, 0},
    {"other_path", "/chat?code=482915&token=" + phone_token(1), 404, 0},
};

INSTANTIATE_TEST_SUITE_P(Phones, RefusedJoin, testing::ValuesIn(kRefusedRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct OriginJoinRow {
  const char* name;
  std::optional<std::string> origin;
  bool joins;
};

// Without an Origin header, or from the page's own origin, the phone joins; another site or the
// origin "null" is refused.
const OriginJoinRow kOriginJoinRows[] = {
    {"native_client_without_origin", std::nullopt, true},
    {"the_page_itself", "http://127.0.0.1", true},
    {"another_site", "http://party-crasher.example", false},
    {"opaque", "null", false},
};

class OriginJoin : public BuzzerServerTest, public testing::WithParamInterface<OriginJoinRow> {};

TEST_P(OriginJoin, OnlyThePagesOwnOriginOrNoneJoins) {
  PhoneClient phone(server_.port(), phone_target(kCode, phone_token(1)), {"127.0.0.1", GetParam().origin});
  EXPECT_EQ(phone.open(), GetParam().joins);
  // Waits for exactly one outcome, either a join or a refusal by origin.
  const ServerStats s = wait_for([](const ServerStats& st) { return st.connected + st.refused_origin == 1; });
  EXPECT_EQ(s.connected, GetParam().joins ? 1 : 0);
  EXPECT_EQ(s.refused_origin, GetParam().joins ? 0u : 1u);
  if (!GetParam().joins) {
    // A refusal by origin is answered at the upgrade with 403.
    EXPECT_EQ(phone.http_status(), 403);
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, OriginJoin, testing::ValuesIn(kOriginJoinRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuzzerServerTest, AFloodIsCutToThirtyASecondAndCountedWhileAnotherPhoneLosesNothing) {
  auto flooder = join(1);
  auto other = join(2);
  ASSERT_TRUE(flooder->open() && other->open());
  // 100 presses from the flooder, and one from the other phone at i = 10, 30, 50, 70 and 90: 105
  // messages in all.
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(flooder->press());
    if (i % 20 == 10) {
      ASSERT_TRUE(other->press());  // five presses in the thick of it
    }
  }
  // Every message is either delivered or dropped, so the wait ends once all 105 are counted.
  const ServerStats s = wait_for([](const ServerStats& st) { return st.presses + st.dropped == 105; });
  // The flooder's 100 presses are cut to 30 with 70 dropped, the other phone keeps all 5, and 30 +
  // 5 = 35 keys are queued.
  EXPECT_EQ(presses_of(s, 0xB0), 30u);
  EXPECT_EQ(presses_of(s, 0xB1), 5u);
  EXPECT_EQ(s.dropped, 70u);
  EXPECT_EQ(s.connected, 2);  // dropped, not disconnected
  EXPECT_EQ(s.disconnected, 0u);
  const std::vector<uint8_t> keys = queued_buzzers();
  EXPECT_EQ(keys.size(), 35u);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), 0xB1), 5);
}

struct MisbehaviourRow {
  const char* name;
  std::vector<std::string> text;  // sent as text messages
  std::string binary;             // then this as a binary message, if any
  int close_code;
  std::string reason;  // empty: any
  uint64_t presses_delivered;
};

// Binary and unknown kinds close with 1003, malformed JSON and the invalid_utf8 row with 1007, and
// the 200-character padding with 1009.
const MisbehaviourRow kMisbehaviourRows[] = {
    {"binary", {}, "\x01\x02", 1003, "binary messages are not taken", 0},
    {"not_json", {R"({"t":"press")"}, "", 1007, "malformed message", 0},
    {"unknown_kind", {R"({"t":"hello"})"}, "", 1003, "unknown message", 0},
    {"too_large", {R"({"t":"press","pad":")" + std::string(200, 'x') + R"("})"}, "", 1009, "", 0},
    {"invalid_utf8", {"{\"t\":\"\xC3\x28\"}"}, "", 1007, "", 0},
    // 200 presses at once: the first thirty count (a phone may mash), the
    // 121st message closes it.
    {"too_many", std::vector<std::string>(200, R"({"t":"press"})"), "", 1008, "too many messages", 30},
};

class Misbehaviour : public BuzzerServerTest, public testing::WithParamInterface<MisbehaviourRow> {};

TEST_P(Misbehaviour, ClosesThatPhoneWithAReasonAndTheOthersGoOn) {
  const MisbehaviourRow& row = GetParam();
  auto good = join(1);
  auto bad = join(2);
  ASSERT_TRUE(good->open() && bad->open());
  EXPECT_EQ(bad->receive(), welcome(2));
  for (const std::string& text : row.text) {
    // send_text fails once the server has closed the phone, which ends the sending early.
    if (!bad->send_text(text)) break;  // closed already
  }
  // A binary message is sent only when the row has one.
  if (!row.binary.empty()) bad->send_binary(row.binary);
  const PhoneClient::Closed closed = bad->wait_closed();
  EXPECT_EQ(closed.code, row.close_code);
  if (!row.reason.empty()) {
    EXPECT_EQ(closed.reason, row.reason);
  }

  ASSERT_TRUE(good->press());
  // Waits until the good phone's one press is counted and the bad phone is gone.
  const ServerStats s = wait_for([](const ServerStats& st) { return presses_of(st, 0xB0) == 1 && st.connected == 1; });
  EXPECT_EQ(s.connected, 1);
  EXPECT_EQ(s.disconnected, 1u);
  // Only the too_many row gets any of the bad phone's presses through, 30 of them.
  EXPECT_EQ(presses_of(s, 0xB1), row.presses_delivered);
  const std::vector<uint8_t> keys = queued_buzzers();
  EXPECT_EQ(static_cast<uint64_t>(std::count(keys.begin(), keys.end(), 0xB1)), row.presses_delivered);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), 0xB0), 1);
}

INSTANTIATE_TEST_SUITE_P(Phones, Misbehaviour, testing::ValuesIn(kMisbehaviourRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuzzerServerTest, TheTwentyFirstPhoneIsToldThePartyIsFull) {
  std::vector<std::unique_ptr<PhoneClient>> phones;
  for (int i = 1; i <= 20; ++i) {
    phones.push_back(join(i));
    ASSERT_TRUE(phones.back()->open());
    ASSERT_EQ(phones.back()->receive(), welcome(i));
  }
  auto extra = join(21);
  ASSERT_TRUE(extra->open());
  // The twenty-first phone is accepted at the upgrade and then closed with 1013 and the reason.
  const PhoneClient::Closed closed = extra->wait_closed();
  EXPECT_EQ(closed.code, 1013);
  EXPECT_EQ(closed.reason, "The party is full: 20 phones");
  ServerStats s = server_.stats();
  EXPECT_EQ(s.connected, 20);
  EXPECT_EQ(s.refused_full, 1u);

  // One leaves: a place is free again, and the newcomer gets a code of its own.
  phones[4]->close();
  // The wait lets the server count the leaving before the newcomer comes.
  wait_for([](const ServerStats& st) { return st.connected == 19; });
  auto again = join(21);
  ASSERT_TRUE(again->open());
  EXPECT_EQ(again->receive(), welcome(21));
}

TEST_F(BuzzerServerTest, APhoneThatComesBackKeepsItsBuzzer) {
  auto phone = join(1);
  ASSERT_EQ(phone->receive(), welcome(1));
  phone->close();
  wait_for([](const ServerStats& st) { return st.connected == 0; });
  auto newcomer = join(2);
  ASSERT_EQ(newcomer->receive(), welcome(2));  // the first code stays kept
  auto back = join(1);
  ASSERT_TRUE(back->open());
  EXPECT_EQ(back->receive(), welcome(1));
  ASSERT_TRUE(back->press());
  wait_for([](const ServerStats& st) { return st.presses == 1; });
  // The returning phone presses as 0xB0, the key it had before it left.
  EXPECT_EQ(queued_buzzers(), std::vector<uint8_t>{0xB0});
}

TEST_F(BuzzerServerTest, TheSamePageOpenedAgainTakesOverItsBuzzer) {
  auto before = join(1);
  ASSERT_EQ(before->receive(), welcome(1));
  auto after = join(1);  // a reload before the old connection is noticed gone
  ASSERT_TRUE(after->open());
  EXPECT_EQ(after->receive(), welcome(1));
  // The older connection is closed with 4000, and only the newer one counts as connected.
  EXPECT_EQ(before->wait_closed().code, 4000);
  EXPECT_EQ(server_.stats().connected, 1);
}

TEST_F(BuzzerServerTest, APhoneIsToldItsPlayerNowOrWhenItComes) {
  auto phone = join(1);
  ASSERT_EQ(phone->receive(), welcome(1));
  // Buzzer 0xB0 belongs to a connected phone, so the player message goes to it at once, with 255,
  // 0, 0 sent as #ff0000.
  server_.assign(0xB0, 3, Rgb{255, 0, 0});
  EXPECT_EQ(phone->receive(), R"({"colour":"#ff0000","number":3,"t":"player"})");

  // Assigned before phone 2 joins, the message waits and follows the welcome; 0, 128, 255 becomes
  // #0080ff.
  server_.assign(0xB1, 5, Rgb{0, 128, 255});
  auto later = join(2);
  EXPECT_EQ(later->receive(), welcome(2));
  EXPECT_EQ(later->receive(), R"({"colour":"#0080ff","number":5,"t":"player"})");
}

struct PageRow {
  const char* name;
  std::string request;
  int status;
};

// Only a GET of / with its query is served; other paths, the parent path among them, get 404, POST
// gets 405, and the oversized header and the non-HTTP line expect status 0.
const PageRow kPageRows[] = {
    {"the_page", "GET /?code=482915 HTTP/1.1\r\nHost: x\r\n\r\n", 200},
    {"another_path", "GET /setup.mrt HTTP/1.1\r\nHost: x\r\n\r\n", 404},
    {"parent_path", "GET /../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", 404},
    {"post", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405},
    {"header_too_large", "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(5000, 'a') + "\r\n\r\n", 0},
    {"not_http", "HELLO\r\n\r\n", 0},
};

class PageRequest : public BuzzerServerTest, public testing::WithParamInterface<PageRow> {};

TEST_P(PageRequest, OnlyThePageIsServed) {
  const HttpAnswer answer = testing_support::http_request(server_.port(), GetParam().request);
  EXPECT_EQ(answer.status, GetParam().status);
  // The content type is checked only for a served page.
  if (answer.status == 200) {
    EXPECT_EQ(answer.content_type, "text/html; charset=utf-8");
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, PageRequest, testing::ValuesIn(kPageRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuzzerServerTest, ThePageIsOneBuzzerThatPressesOnTouchDown) {
  const std::string page = testing_support::http_request(server_.port(), "GET / HTTP/1.1\r\nHost: x\r\n\r\n").body;
  // Each of these strings must appear in the served page.
  for (const char* part : {"pointerdown", "touchstart", "touch-action: none", "user-scalable=no", "wakeLock",
                           "localStorage", R"({"t":"press"})"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  // The quoted word click must not appear in the page.
  EXPECT_EQ(page.find("\"click\""), std::string::npos);
}

TEST_F(BuzzerServerTest, StopsWithAGoodbyeAndNoLongerListens) {
  auto phone = join(1);
  ASSERT_EQ(phone->receive(), welcome(1));
  const auto port = server_.port();
  PhoneClient::Closed closed;
  // stop() runs on this thread while the reader waits for the close; joining the reader before the
  // checks makes sure `closed` has been written.
  std::thread reader([&] { closed = phone->wait_closed(); });  // the phone answers the goodbye
  server_.stop();
  reader.join();
  EXPECT_EQ(closed.code, 1001);
  EXPECT_EQ(closed.reason, "the game has ended");
  // After stop() a new phone can no longer open a connection on the old port.
  EXPECT_FALSE(PhoneClient(port, phone_target(kCode, phone_token(2))).open());
}

}  // namespace
}  // namespace frontend::buzzers
