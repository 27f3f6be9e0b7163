// One phone's WebSocket: its presses in, the server's few messages out.
#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/basic_stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "frontend/buzzers/buzzer_server.h"
#include "frontend/buzzers/phone_read_policy.h"
#include "frontend/buzzers/rate_window.h"

namespace frontend::buzzers {

class PhoneSession : public std::enable_shared_from_this<PhoneSession> {
 public:
  PhoneSession(BuzzerServer::Hub& hub, boost::asio::ip::tcp::socket socket, std::string token);
  ~PhoneSession();

  // Completes the WebSocket handshake of `upgrade`, then asks to be admitted.
  void start(boost::beast::http::request<boost::beast::http::empty_body> upgrade);
  // Completes the handshake only to close at once with `code` and `reason`:
  // a refusal the page can read.
  void refuse(boost::beast::http::request<boost::beast::http::empty_body> upgrade, uint16_t code, std::string reason);
  // Admitted: its buzzer code; it starts reading presses.
  void admitted(uint8_t code);

  void send(std::string message);
  // The phone's state (see phone_follow.h): only the latest waits to be
  // sent, after the messages queued before it.
  void show(std::string state);
  // Closes with a code and reason; nothing more it sends is read.
  void close(uint16_t code, std::string reason);

  // Drops the connection at once: the server has stopped and waits no more.
  void abort();

  const std::string& token() const { return token_; }
  std::optional<uint8_t> code() const { return code_; }

 private:
  void read();
  void on_read(boost::beast::error_code ec);
  void take_message();
  void write_next();
  // Each second: a message begun that is still not whole after two, or
  // bytes that make no message, end the phone.
  void watch_messages();

  using Stream = boost::beast::basic_stream<boost::asio::ip::tcp, boost::asio::any_io_executor, PhoneReadPolicy>;

  BuzzerServer::Hub& hub_;
  boost::beast::websocket::stream<Stream> ws_;
  boost::asio::steady_timer watch_;
  boost::beast::flat_buffer buffer_;
  std::string token_;
  std::optional<uint8_t> code_;
  RateWindow presses_;
  RateWindow messages_;
  RateWindow controls_;     // pings, pongs: frames that are no message
  uint64_t accounted_ = 0;  // bytes read that made whole messages and controls
  uint64_t messages_taken_ = 0;
  uint64_t messages_at_watch_ = 0;
  bool unfinished_at_watch_ = false;
  std::deque<std::string> outbox_;
  std::string state_;  // waiting to be sent: taken into the outbox when it is empty
  bool writing_ = false;
  bool closing_ = false;  // asked; the close goes once no write is under way
  bool close_sent_ = false;
  bool refused_ = false;
  boost::beast::websocket::close_reason close_reason_;
};

}  // namespace frontend::buzzers
