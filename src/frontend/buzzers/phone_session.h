// One phone's WebSocket: its presses in, the server's few messages out.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "frontend/buzzers/buzzer_server.h"
#include "frontend/buzzers/rate_window.h"

namespace frontend::buzzers {

class PhoneSession : public std::enable_shared_from_this<PhoneSession> {
 public:
  PhoneSession(BuzzerServer::Hub& hub, boost::asio::ip::tcp::socket socket, std::string token);
  ~PhoneSession();

  // Completes the WebSocket handshake of `upgrade`, then asks to be admitted.
  void start(boost::beast::http::request<boost::beast::http::empty_body> upgrade);
  // Admitted: its buzzer code; it starts reading presses.
  void admitted(uint8_t code);

  void send(std::string message);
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

  BuzzerServer::Hub& hub_;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  boost::beast::flat_buffer buffer_;
  std::string token_;
  std::optional<uint8_t> code_;
  RateWindow presses_;
  RateWindow messages_;
  std::deque<std::string> outbox_;
  bool writing_ = false;
  bool closing_ = false;     // asked; the close goes once no write is under way
  bool close_sent_ = false;
  boost::beast::websocket::close_reason close_reason_;
};

}  // namespace frontend::buzzers
