/*
 * Drives a WebSocket client from the test's own thread. Each step starts one asynchronous Beast
 * operation, and run() spins the client's io_context until that operation ends or kStepLimit
 * passes. The constructor binds, connects and does the handshake, recording open_ and the
 * upgrade's status. Every later send, read, ping and close goes through run() the same way.
 * http_request makes one plain HTTP exchange on a socket of its own, with its read bounded by the
 * same limit.
 */
#include "support/phone_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/http/dynamic_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>
#include <cstdio>

namespace testing_support {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {
// Bounds each single step (one connect, handshake, read or write), not a whole test.
constexpr auto kStepLimit = std::chrono::seconds(5);
}

std::string phone_target(std::string_view code, std::string_view token) {
  return "/ws?code=" + std::string(code) + "&token=" + std::string(token);
}

std::string phone_token(int n) {
  char text[40];
  // The prefix has 11 characters and %021d pads to 21 digits, so a non-negative n of up to 21
  // digits gives 32 characters: n = 7 gives test-phone- followed by twenty zeros and 7.
  std::snprintf(text, sizeof text, "test-phone-%021d", n);
  return text;
}

// Runs one asynchronous step to its end, or cancels it after kStepLimit.
template <class Operation>
boost::system::error_code PhoneClient::run(Operation operation) {
  bool done = false;
  boost::system::error_code result;
  operation([&](boost::system::error_code ec, auto&&...) {
    result = ec;
    done = true;
  });
  // io_ is stopped each time run_for returns, so it must be restarted before it can run this
  // step's handlers.
  io_.restart();
  io_.run_for(kStepLimit);
  if (!done) {
    // Closing the socket makes the pending operation complete with an error. Running io_ to the
    // end then lets its handler run while done and result still exist, before this frame returns.
    boost::system::error_code ignored;
    beast::get_lowest_layer(ws_).close(ignored);
    io_.restart();
    io_.run();
    return net::error::timed_out;
  }
  return result;
}

PhoneClient::PhoneClient(uint16_t port, const std::string& target, const PhoneFrom& from) {
  const tcp::endpoint server(net::ip::make_address("127.0.0.1"), port);
  boost::system::error_code bind_ec;
  beast::get_lowest_layer(ws_).open(tcp::v4(), bind_ec);
  // Port 0 lets the system pick the local port. Binding to from.address makes the phone appear to
  // come from that loopback address. A failed bind leaves open_ false and http_status_ 0.
  beast::get_lowest_layer(ws_).bind(tcp::endpoint(net::ip::make_address(from.address), 0), bind_ec);
  if (bind_ec) return;
  if (from.origin) {
    ws_.set_option(websocket::stream_base::decorator(
        [origin = *from.origin](websocket::request_type& request) { request.set(http::field::origin, origin); }));
  }
  // A failed or timed-out connect returns with open_ still false.
  if (run([&](auto handler) { beast::get_lowest_layer(ws_).async_connect(server, handler); })) return;
  // As browsers do for WebSockets: each small message goes at once.
  beast::get_lowest_layer(ws_).set_option(tcp::no_delay(true));
  websocket::response_type response;
  const auto ec = run([&](auto handler) { ws_.async_handshake(response, "127.0.0.1", target, handler); });
  // The status is read even when the handshake failed, so a refused upgrade still shows the
  // server's answer code.
  http_status_ = static_cast<int>(response.result_int());
  open_ = !ec;
}

PhoneClient::~PhoneClient() {
  boost::system::error_code ignored;
  beast::get_lowest_layer(ws_).close(ignored);
}

bool PhoneClient::send_text(std::string_view text) {
  // Switches the stream to text frames for this write and later ones, until send_binary switches
  // it back.
  ws_.text(true);
  return !run([&](auto handler) { ws_.async_write(net::buffer(text.data(), text.size()), handler); });
}

bool PhoneClient::send_binary(std::string_view bytes) {
  ws_.binary(true);
  return !run([&](auto handler) { ws_.async_write(net::buffer(bytes.data(), bytes.size()), handler); });
}

std::optional<std::string> PhoneClient::receive() {
  // Cleared first, so the string holds only the message read now.
  buffer_.clear();
  if (run([&](auto handler) { ws_.async_read(buffer_, handler); })) return std::nullopt;
  return beast::buffers_to_string(buffer_.data());
}

bool PhoneClient::send_raw(std::string_view bytes) {
  // Writes on the TCP socket beneath the WebSocket, so the bytes reach the server exactly as
  // given, with no framing added.
  return !run([&](auto handler) {
    net::async_write(beast::get_lowest_layer(ws_), net::buffer(bytes.data(), bytes.size()), handler);
  });
}

// Beast fills reason() when it reads a close frame; until then its code is close_code::none, which
// is 0.
int PhoneClient::closed_code() const { return ws_.reason().code; }

bool PhoneClient::ping() {
  return !run([&](auto handler) { ws_.async_ping({}, handler); });
}

PhoneClient::Closed PhoneClient::wait_closed() {
  // Messages that arrive before the close are read and dropped.
  for (;;) {
    buffer_.clear();
    const auto ec = run([&](auto handler) { ws_.async_read(buffer_, handler); });
    // The close frame came (the connection may have been reset after it).
    if (ec && ws_.reason().code != websocket::close_code::none) {
      return {ws_.reason().code, std::string(ws_.reason().reason.c_str())};
    }
    // An error without a close frame, such as a timeout or a reset with no close before it.
    if (ec) return {};
  }
}

void PhoneClient::close() {
  // The result is ignored: a server that already closed, or a step that timed out, leaves nothing
  // more to do.
  run([&](auto handler) { ws_.async_close(websocket::close_code::normal, handler); });
}

HttpAnswer http_request(uint16_t port, const std::string& request, const std::string& from) {
  net::io_context io;
  tcp::socket socket(io);
  HttpAnswer answer;
  boost::system::error_code ec;
  socket.open(tcp::v4(), ec);
  socket.bind(tcp::endpoint(net::ip::make_address(from), 0), ec);
  if (ec) return answer;
  socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
  if (ec) return answer;
  net::write(socket, net::buffer(request), ec);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  bool done = false;
  // Connect and write block. Only the read is asynchronous, so that run_for can bound it by
  // kStepLimit.
  http::async_read(socket, buffer, response, [&](boost::system::error_code read_ec, std::size_t) {
    done = true;
    ec = read_ec;
  });
  io.run_for(kStepLimit);
  // A timeout, a read error, or a close before a whole answer leaves status 0 and the other fields
  // empty.
  if (!done || ec) return answer;
  answer.status = static_cast<int>(response.result_int());
  answer.content_type = std::string(response[http::field::content_type]);
  answer.body = response.body();
  return answer;
}

}  // namespace testing_support
