#include "frontend/buzzers/phone_session.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <utility>

#include "frontend/buzzers/server_hub.h"

namespace frontend::buzzers {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Clock = std::chrono::steady_clock;

namespace {

// Control frames a second beyond which a phone is let go: it answers the
// server's ping every fifteen seconds and sends none of its own.
constexpr std::size_t kMaxControlsPerSecond = 10;
// Bytes read that make no whole message yet, beyond which they are frames
// of nothing: a phone's message is one frame of at most 8 + 128 bytes, and
// a burst of presses held up on the network is read a few dozen at a time.
constexpr uint64_t kMaxUnfinishedBytes = 1024;
// A client's control frame: two bytes of header, four of mask, its payload.
constexpr uint64_t kControlFrameHeader = 6;

websocket::stream_base::timeout phone_timeouts() {
  websocket::stream_base::timeout t;
  // The handshake and the closing exchange; a phone on a busy network
  // answers well within it.
  t.handshake_timeout = std::chrono::seconds(5);
  // A phone that has gone silent (out of range, its browser frozen) is let
  // go after this; the server pings at half of it, so an idle phone that is
  // there keeps its connection.
  t.idle_timeout = std::chrono::seconds(30);
  t.keep_alive_pings = true;
  return t;
}

}  // namespace

PhoneSession::PhoneSession(BuzzerServer::Hub& hub, boost::asio::ip::tcp::socket socket, std::string token)
    : hub_(hub),
      ws_(std::move(socket)),
      watch_(ws_.get_executor()),
      token_(std::move(token)),
      presses_(kMaxPressesPerSecond, std::chrono::seconds(1)),
      messages_(kMaxMessagesPerSecond, std::chrono::seconds(1)),
      controls_(kMaxControlsPerSecond, std::chrono::seconds(1)) {
  ++hub_.open_sockets;
  hub_.sockets.insert(this);
}

PhoneSession::~PhoneSession() {
  if (refused_) --hub_.refused_sockets;
  --hub_.open_sockets;
  hub_.sockets.erase(this);
}

void PhoneSession::watch_messages() {
  watch_.expires_after(std::chrono::seconds(1));
  watch_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (ec || self->closing_) return;
    const uint64_t read = beast::get_lowest_layer(self->ws_).rate_policy().bytes_read();
    const bool unfinished = read > self->accounted_;
    const bool stuck = unfinished && self->unfinished_at_watch_ && self->messages_taken_ == self->messages_at_watch_;
    if (read - std::min(read, self->accounted_) > kMaxUnfinishedBytes || stuck) {
      self->hub_.count_disconnected();
      self->close(close_code::kPolicy, "a message that never ends");
      return;
    }
    self->unfinished_at_watch_ = unfinished;
    self->messages_at_watch_ = self->messages_taken_;
    self->watch_messages();
  });
}

void PhoneSession::abort() {
  beast::error_code ignored;
  beast::get_lowest_layer(ws_).socket().close(ignored);
}

void PhoneSession::start(beast::http::request<beast::http::empty_body> upgrade) {
  ws_.set_option(phone_timeouts());
  ws_.read_message_max(kMaxPhoneMessageBytes);
  ws_.set_option(websocket::stream_base::decorator(
      [](websocket::response_type& response) { response.set(beast::http::field::server, "martelo"); }));
  ws_.async_accept(upgrade, [self = shared_from_this()](beast::error_code ec) {
    if (ec || self->hub_.stopping) return;
    self->hub_.admit(self);
  });
}

void PhoneSession::refuse(beast::http::request<beast::http::empty_body> upgrade, uint16_t code, std::string reason) {
  refused_ = true;
  ++hub_.refused_sockets;
  websocket::stream_base::timeout t = phone_timeouts();
  t.handshake_timeout = std::chrono::seconds(1);  // its answer to the close is not waited for long
  ws_.set_option(t);
  ws_.async_accept(upgrade, [self = shared_from_this(), code, reason = std::move(reason)](beast::error_code ec) {
    if (ec || self->hub_.stopping) return;
    self->close(code, reason);
  });
}

void PhoneSession::admitted(uint8_t code) {
  code_ = code;
  ws_.control_callback([this](websocket::frame_type, beast::string_view payload) {
    // Called while a read of this session's is under way: it is alive.
    accounted_ += kControlFrameHeader + payload.size();
    if (!controls_.allow(Clock::now()) && !closing_) {
      boost::asio::post(ws_.get_executor(), [self = shared_from_this()] {
        if (self->closing_) return;
        self->hub_.count_disconnected();
        self->close(close_code::kPolicy, "too many pings");
      });
    }
  });
  watch_messages();
  read();
}

void PhoneSession::read() {
  ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
}

void PhoneSession::on_read(beast::error_code ec) {
  if (ec) {
    // A message too large, text that is not UTF-8, a broken frame: the
    // library has closed the connection with the matching code already.
    const bool broke_protocol = ec.category() == make_error_code(websocket::error::closed).category() &&
                                ec != websocket::error::closed;
    if (broke_protocol && !closing_) hub_.count_disconnected();
    watch_.cancel();
    hub_.leave(*this);
    return;
  }
  if (closing_) return;
  ++messages_taken_;
  accounted_ = beast::get_lowest_layer(ws_).rate_policy().bytes_read();
  take_message();
  buffer_.clear();
  if (!closing_) read();
}

void PhoneSession::take_message() {
  const auto arrived = Clock::now();
  if (!messages_.allow(arrived)) {
    hub_.count_disconnected();
    close(close_code::kPolicy, "too many messages");
    return;
  }
  if (!ws_.got_text()) {
    hub_.count_disconnected();
    close(close_code::kUnsupported, "binary messages are not taken");
    return;
  }
  std::string name;
  const PhoneMessage kind = parse_phone_message(beast::buffers_to_string(buffer_.data()), &name);
  switch (kind) {
    case PhoneMessage::Press:
      if (presses_.allow(arrived)) {
        hub_.press(*code_, arrived);
      } else {
        hub_.drop(*code_);
      }
      return;
    case PhoneMessage::Join:
    case PhoneMessage::Leave:
      // A wish wakes the lobby with the phone's key: as dear as a press.
      if (presses_.allow(arrived)) hub_.wish(*this, std::move(name), kind == PhoneMessage::Join);
      return;
    case PhoneMessage::Malformed:
      hub_.count_disconnected();
      close(close_code::kMalformed, "malformed message");
      return;
    case PhoneMessage::UnknownKind:
      hub_.count_disconnected();
      close(close_code::kUnsupported, "unknown message");
      return;
  }
}

void PhoneSession::send(std::string message) {
  // Only a welcome and a player's number go out this way, a handful in all
  // (states wait apart, the latest alone); a phone that reads none of them
  // still cannot make the queue grow far.
  constexpr std::size_t kMaxQueued = 8;
  if (closing_ || outbox_.size() >= kMaxQueued) return;
  outbox_.push_back(std::move(message));
  if (!writing_) write_next();
}

void PhoneSession::show(std::string state) {
  if (closing_) return;
  state_ = std::move(state);
  if (!writing_) write_next();
}

void PhoneSession::write_next() {
  if (outbox_.empty() && !state_.empty() && !closing_) outbox_.push_back(std::exchange(state_, std::string()));
  if (outbox_.empty() || closing_) {
    writing_ = false;
    if (closing_ && !close_sent_) close(close_reason_.code, std::string(close_reason_.reason.c_str()));
    return;
  }
  writing_ = true;
  ws_.text(true);
  ws_.async_write(boost::asio::buffer(outbox_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
    self->outbox_.pop_front();
    if (ec) {
      self->writing_ = false;
      return;  // the read fails too, and ends the phone
    }
    self->write_next();
  });
}

void PhoneSession::close(uint16_t code, std::string reason) {
  if (close_sent_) return;
  closing_ = true;
  close_reason_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
  if (writing_) return;  // write_next sends it once the write is done
  close_sent_ = true;
  // A phone that does not answer the close within a second is let go: one
  // that floods would have the server read through all it sent first.
  watch_.expires_after(std::chrono::seconds(1));
  watch_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (!ec) self->abort();
  });
  ws_.async_close(close_reason_, [self = shared_from_this()](beast::error_code) {
    self->watch_.cancel();
    self->hub_.leave(*self);
  });
}

}  // namespace frontend::buzzers
