// A phone as the tests see it: a WebSocket client on the loopback
// interface (Boost.Beast), each step bounded in time so that a server that
// does not answer fails the test instead of hanging it.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

// "/ws?code=CODE&token=TOKEN"
std::string phone_target(std::string_view code, std::string_view token);
// A token a page could make: 32 characters from `n`.
std::string phone_token(int n);

// How a phone connects: the loopback address it comes from (127.0.0.1 to
// 127.255.255.254, as many machines of a network would) and the Origin
// header its upgrade carries, if any.
struct PhoneFrom {
  std::string address = "127.0.0.1";
  std::optional<std::string> origin;
};

class PhoneClient {
 public:
  // Connects to 127.0.0.1:port and opens a WebSocket at `target`.
  PhoneClient(uint16_t port, const std::string& target, const PhoneFrom& from = {});
  ~PhoneClient();

  bool open() const { return open_; }
  int http_status() const { return http_status_; }  // of the upgrade's answer

  // False once the connection has failed.
  bool send_text(std::string_view text);
  bool send_binary(std::string_view bytes);
  // Bytes as they are, past the WebSocket's framing: frames made by hand.
  bool send_raw(std::string_view bytes);
  bool ping();
  bool press() { return send_text(R"({"t":"press"})"); }
  // The next message, or nothing when the connection closed or no message
  // came within a few seconds.
  std::optional<std::string> receive();
  // The close code the server gave, once a receive() failed for it; 0 if none.
  int closed_code() const;
  // Reads until the server closes the connection: its close code (0 if it
  // did not within a few seconds) and reason.
  struct Closed {
    int code = 0;
    std::string reason;
  };
  Closed wait_closed();
  // Closes from the phone's side, as a page going away.
  void close();

 private:
  template <class Operation>
  boost::system::error_code run(Operation operation);

  boost::asio::io_context io_;
  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_{io_};
  boost::beast::flat_buffer buffer_;
  bool open_ = false;
  int http_status_ = 0;
};

// One HTTP/1.1 request (the text given whole) to 127.0.0.1:port; the status
// of the answer (0 when the server closed without one) and its body.
struct HttpAnswer {
  int status = 0;
  std::string content_type;
  std::string body;
};
HttpAnswer http_request(uint16_t port, const std::string& request, const std::string& from = "127.0.0.1");

}  // namespace testing_support
