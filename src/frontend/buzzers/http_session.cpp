/*
 * Handles one TCP connection while it speaks HTTP. The constructor adds it to the hub's open count
 * and page set and the destructor removes it, so its registration lasts as long as the shared
 * pointers held by its pending handlers. start reads a single request with a size limit and a
 * deadline. on_read then serves the page for GET /, or puts a WebSocket upgrade through the
 * origin, wait, join-code and capacity checks in that order before handing the socket to a
 * PhoneSession. respond writes one response and half-closes the connection.
 */
#include "frontend/buzzers/http_session.h"

#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>

#include "frontend/buzzers/phone_page.h"
#include "frontend/buzzers/phone_session.h"
#include "frontend/buzzers/server_hub.h"

namespace frontend::buzzers {

namespace beast = boost::beast;
namespace http = beast::http;

namespace {
// A request must come whole within this (a phone's is a few hundred bytes),
// its header within this size.
constexpr auto kRequestTimeout = std::chrono::seconds(5);
constexpr std::uint32_t kMaxHeaderBytes = 4096;
}  // namespace

HttpSession::HttpSession(BuzzerServer::Hub& hub, boost::asio::ip::tcp::socket socket, std::string address)
    : hub_(hub), address_(std::move(address)), serial_(++hub.page_serials), stream_(std::move(socket)) {
  ++hub_.open_sockets;
  hub_.pages.insert(this);
}

HttpSession::~HttpSession() {
  --hub_.open_sockets;
  hub_.pages.erase(this);
}

void HttpSession::start() {
  // A fresh parser is made for each read, and its header limit must be set before reading. If the
  // whole request has not arrived before the stream's deadline, the read fails and on_read
  // returns.
  parser_.emplace();
  parser_->header_limit(kMaxHeaderBytes);
  stream_.expires_after(kRequestTimeout);
  http::async_read(stream_, buffer_, *parser_,
                   [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
}

// Pending operations complete with an error, so on_read returns and the session ends.
void HttpSession::cancel() { stream_.cancel(); }

void HttpSession::abort() { stream_.close(); }

void HttpSession::evict() {
  // The flag is set before closing, so evicted() reports it even though the destructor, which
  // updates the hub, runs only once the pending handlers let go of the session.
  evicted_ = true;
  stream_.close();
}

void HttpSession::on_read(beast::error_code ec) {
  // Returning without starting a new operation lets go of the last reference, which destroys the
  // session.
  if (ec || hub_.stopping) return;  // the socket closes with the session
  http::request<http::empty_body> request = parser_->release();
  if (beast::websocket::is_upgrade(request)) {
    const auto origin = request.find(http::field::origin);
    // A request without an Origin header passes nothing for it. This check comes first, so a
    // cross-site upgrade gets a 403 before its join code is looked at or counted as wrong.
    if (!origin_allowed(origin == request.end() ? std::nullopt : std::optional(origin->value()),
                        request[http::field::host])) {
      hub_.count_refused_origin();
      respond(403, "text/plain; charset=utf-8", "not from this page\n");
      return;
    }
    JoinCheck join = check_join(request.target(), hub_.config.join_code);
    const auto now = std::chrono::steady_clock::now();
    const std::string& address = address_;
    // A wrong code, then: the code is not even checked while its address
    // (or every newcomer) must wait, so waiting tells nothing of it.
    if (join.http_status == 0 || join.http_status == 403) {
      // A phone whose token the pool already knows is exempt from the overall limit; only its own
      // address's wait applies to it.
      const bool known = !join.token.empty() && hub_.codes.knows("phone:" + join.token);
      if (const auto wait = hub_.join_guard.wait(address, known, now); wait > wait.zero()) {
        hub_.count_refused_wait();
        // Rounding up keeps a short wait from reading as zero: 200 ms shows as "wait 1 s".
        const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
        refuse_phone(std::move(request), close_code::kWait, 429,
                     "Too many wrong join codes: wait " + std::to_string(seconds) + " s");
        return;
      }
    }
    if (!join.ok) {
      hub_.count_refused_join();
      // A wrong code is recorded and refused over the WebSocket so the page can read why. Any
      // other refusal is answered in plain HTTP with its own status and text.
      if (join.http_status == 403) {
        hub_.wrong_code(address, now);
        refuse_phone(std::move(request), close_code::kWrongCode, 403, "The join code is wrong");
      } else {
        respond(join.http_status, "text/plain; charset=utf-8", join.refusal + "\n");
      }
      return;
    }
    // The address's wrong codes are forgiven before the capacity check, so a phone refused as busy
    // has still proved the code.
    hub_.join_guard.succeeded(address);
    if (static_cast<int>(hub_.sockets.size()) >= kMaxPhoneSockets) {
      hub_.count_refused_busy();
      respond(503, "text/plain; charset=utf-8", "too many phones at once\n");
      return;
    }
    // The request deadline must not carry over to the long-lived WebSocket. Once its socket is
    // released, this session has nothing left to do.
    stream_.expires_never();
    auto phone = std::make_shared<PhoneSession>(hub_, stream_.release_socket(), std::move(join.token));
    phone->start(std::move(request));
    return;
  }
  const std::string_view target = request.target();
  // The query is dropped for matching, so "/?x=1" also serves the page.
  const std::string_view path = target.substr(0, target.find('?'));
  // The method is checked before the path: POST / gets 405 and GET /x gets 404.
  if (request.method() != http::verb::get) {
    respond(405, "text/plain; charset=utf-8", "only GET\n");
  } else if (path != "/") {
    respond(404, "text/plain; charset=utf-8", "not here\n");
  } else {
    respond(200, "text/html; charset=utf-8", std::string(phone_page()));
  }
}

void HttpSession::refuse_phone(http::request<http::empty_body> request, uint16_t code, unsigned status,
                               std::string reason) {
  // When refusals or phones already hold as many sockets as allowed, the refusal is a plain HTTP
  // reply, so no further socket is kept open for it.
  if (hub_.refused_sockets >= kMaxRefusedSockets || static_cast<int>(hub_.sockets.size()) >= kMaxPhoneSockets) {
    respond(status, "text/plain; charset=utf-8", reason + "\n");
    return;
  }
  stream_.expires_never();
  // The refused phone gets an empty token and is closed with `code` and `reason` after its
  // upgrade.
  auto phone = std::make_shared<PhoneSession>(hub_, stream_.release_socket(), std::string());
  phone->refuse(std::move(request), code, std::move(reason));
}

void HttpSession::respond(unsigned status, std::string content_type, std::string body) {
  // response_ is a member because it must outlive async_write; the handler's `self` keeps the
  // session alive until the write ends.
  response_.result(status);
  response_.version(11);
  response_.set(http::field::server, "martelo");
  response_.set(http::field::content_type, content_type);
  response_.set(http::field::cache_control, "no-store");
  response_.set("X-Content-Type-Options", "nosniff");
  // The page's address carries the join code: it is not passed on.
  response_.set("Referrer-Policy", "no-referrer");
  response_.body() = std::move(body);
  // Sets Content-Length from the body.
  response_.prepare_payload();
  response_.keep_alive(false);  // one request a connection: nothing idles open
  http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code, std::size_t) {
    // Errors from the write and the shutdown are both ignored. Sending FIN ends the single
    // exchange, and the session is freed when this handler returns.
    beast::error_code ignored;
    self->stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
  });
}

}  // namespace frontend::buzzers
