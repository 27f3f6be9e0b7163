// A connection while it speaks HTTP: it gets the page, or becomes a phone's
// WebSocket when its upgrade carries the join code, or is refused.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <optional>
#include <string>

#include "frontend/buzzers/buzzer_server.h"

namespace frontend::buzzers {

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(BuzzerServer::Hub& hub, boost::asio::ip::tcp::socket socket, std::string address);
  ~HttpSession();

  void start();
  void cancel();  // the server stops
  void abort();   // the server has stopped
  // Closed to make room for a newer connection; it no longer counts.
  void evict();
  bool evicted() const { return evicted_; }
  const std::string& address() const { return address_; }
  uint64_t serial() const { return serial_; }  // order of coming

 private:
  void on_read(boost::beast::error_code ec);
  // Refuses a phone's upgrade with a close code and reason its page can
  // read, or, with too many refused at once, with the HTTP `status`.
  void refuse_phone(boost::beast::http::request<boost::beast::http::empty_body> request, uint16_t code, unsigned status,
                    std::string reason);
  void respond(unsigned status, std::string content_type, std::string body);

  BuzzerServer::Hub& hub_;
  std::string address_;
  uint64_t serial_;
  bool evicted_ = false;
  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> parser_;
  boost::beast::http::response<boost::beast::http::string_body> response_;
};

}  // namespace frontend::buzzers
