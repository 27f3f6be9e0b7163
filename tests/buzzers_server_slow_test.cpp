// Connections that never finish their request (slowloris), from one
// address or many of the loopback network, against the buzzer server.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <string>
#include <vector>

#include "buzzers_server_fixture.h"

namespace frontend::buzzers {
namespace {

using namespace testing_fixture;

// Connections that never finish their request, each from `addresses[i % n]`.
std::vector<boost::asio::ip::tcp::socket> slow_connections(boost::asio::io_context& io, uint16_t port, int count,
                                                           const std::vector<std::string>& addresses) {
  namespace net = boost::asio;
  // The vector owns every socket, so each half-sent request stays open for as long as the caller
  // holds the returned vector.
  std::vector<net::ip::tcp::socket> sockets;
  const net::ip::tcp::endpoint server(net::ip::make_address("127.0.0.1"), port);
  for (int i = 0; i < count; ++i) {
    sockets.emplace_back(io);
    auto& socket = sockets.back();
    socket.open(net::ip::tcp::v4());
    // Port 0 lets the system pick the local port, while the address sets the source the server
    // sees; with twelve addresses and 96 connections each address gets eight, and i = 13 uses
    // addresses[1].
    socket.bind(net::ip::tcp::endpoint(net::ip::make_address(addresses[i % addresses.size()]), 0));
    socket.connect(server);
    // The request line and a header name go out without the empty line that ends the headers, so
    // the request stays unfinished on the server's side.
    net::write(socket, net::buffer(std::string("GET / HTTP/1.1\r\nX-Slow: ")));
  }
  return sockets;
}

// A whole request, ended by the empty line, that shows the page is still served while the
// unfinished ones are held.
const std::string kPageRequest = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";

struct SlowRow {
  const char* name;
  int connections;
  std::vector<std::string> from;
};

// 64 unfinished requests from one address, or 96 spread over twelve addresses, eight from each.
const SlowRow kSlowRows[] = {
    {"one_machine", 64, {"127.0.0.2"}},
    {"many_machines",
     96,
     {"127.0.1.1", "127.0.1.2", "127.0.1.3", "127.0.1.4", "127.0.1.5", "127.0.1.6", "127.0.1.7", "127.0.1.8",
      "127.0.1.9", "127.0.1.10", "127.0.1.11", "127.0.1.12"}},
};

class SlowLoris : public BuzzerServerTest, public testing::WithParamInterface<SlowRow> {};

TEST_P(SlowLoris, NeverKeepsAPageOrAPhoneOutAndHoldsFewPlaces) {
  auto player = join(1, "127.0.0.40");
  ASSERT_EQ(player->receive(), welcome(1));
  boost::asio::io_context io;
  auto sockets = slow_connections(io, server_.port(), GetParam().connections, GetParam().from);
  // Waits until all but 32 of the slow connections are refused as busy and at most 33 sockets are
  // open, counting the player's: with 64 connections that is at least 32 refusals, and with 96 at
  // least 64.
  const ServerStats held = wait_for([&](const ServerStats& st) {
    return st.refused_busy >= static_cast<uint64_t>(GetParam().connections - 32) && st.sockets <= 1 + 32;
  });
  EXPECT_LE(held.sockets, 1 + 32);
  // A new machine loads the page and joins; the attacker's own machine too.
  EXPECT_EQ(testing_support::http_request(server_.port(), kPageRequest, "127.0.0.41").status, 200);
  // The source address of the slow connections can still load the page.
  EXPECT_EQ(testing_support::http_request(server_.port(), kPageRequest, GetParam().from[0]).status, 200);
  auto newcomer = join(2, "127.0.0.42");
  ASSERT_TRUE(newcomer->open());
  EXPECT_EQ(newcomer->receive(), welcome(2));
  // The phone that was there all along still presses.
  ASSERT_TRUE(player->press());
  // The count of presses shows the press reached the server.
  EXPECT_EQ(wait_for([](const ServerStats& st) { return st.presses == 1; }).presses, 1u);
}

INSTANTIATE_TEST_SUITE_P(Pages, SlowLoris, testing::ValuesIn(kSlowRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuzzerServerTest, OneMachineHoldsAtMostSixUnfinishedRequests) {
  boost::asio::io_context io;
  auto sockets = slow_connections(io, server_.port(), 20, {"127.0.0.2"});
  // Twenty connections from one address with six held gives 20 - 6 = 14 refusals.
  const ServerStats s = wait_for([](const ServerStats& st) { return st.refused_busy == 14; });
  EXPECT_EQ(s.refused_busy, 14u);
  EXPECT_EQ(wait_for([](const ServerStats& st) { return st.sockets == 6; }).sockets, 6);
}

TEST_F(BuzzerServerTest, AnUnfinishedRequestIsDroppedAfterFiveSeconds) {
  boost::asio::io_context io;
  auto sockets = slow_connections(io, server_.port(), 1, {"127.0.0.2"});
  ASSERT_EQ(wait_for([](const ServerStats& st) { return st.sockets == 1; }).sockets, 1);
  const auto start = std::chrono::steady_clock::now();
  boost::system::error_code ec;
  char byte;
  // With the error_code overload, a close by the server ends the read with ec set instead of
  // throwing.
  sockets[0].read_some(boost::asio::buffer(&byte, 1), ec);  // the server closes it
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(ec);
  // The clock starts only once the server counts the socket, so the measured time can fall a
  // little short of the server's own timer; hence the bounds of 4 and 5.5 seconds.
  EXPECT_LT(took, std::chrono::milliseconds(5500));
  EXPECT_GT(took, std::chrono::milliseconds(4000));
}

}  // namespace
}  // namespace frontend::buzzers
