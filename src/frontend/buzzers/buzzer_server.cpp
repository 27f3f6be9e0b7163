/*
 * Runs the phone buzzer server on a thread of its own: a Boost.Asio io_context accepts TCP
 * connections, gives each to an HttpSession, and admits phones to places keyed by the code
 * CodePool gives them, their presses reaching the game as extended key codes on the emulated
 * keyboard. The Hub holds the state the server thread works on; the public methods that change it
 * post their work to the io_context rather than touch it, and the counters, which other threads
 * read, sit behind stats_mutex. The constructor listens and starts the thread; stop, also run by
 * the destructor, ends that thread once.
 */
#include "frontend/buzzers/buzzer_server.h"

#include <pthread.h>

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <future>
#include <stdexcept>

#include "frontend/buzzers/http_session.h"
#include "frontend/buzzers/join_code.h"
#include "frontend/buzzers/lan_address.h"
#include "frontend/buzzers/phone_session.h"
#include "frontend/buzzers/server_hub.h"
#include "frontend/keys/buzzer_codes.h"
#include "pc/keyboard.h"

namespace frontend::buzzers {

namespace net = boost::asio;
using tcp = net::ip::tcp;

// keyboard and codes are held by reference and must outlive the hub; desk may be null, and every
// use checks it.
BuzzerServer::Hub::Hub(ServerConfig config_in, pc::Keyboard& keyboard_in, CodePool& codes_in, PressListener listener_in,
                       PhoneDesk* desk_in)
    : config(std::move(config_in)),
      keyboard(keyboard_in),
      codes(codes_in),
      listener(std::move(listener_in)),
      desk(desk_in) {}

BuzzerServer::Hub::~Hub() {
  // The connections go while the io_context that their sockets belong to is there.
  phones.clear();
}

// Each completion re-arms the accept, so one accept is pending at a time; once stopping is set the
// chain ends.
void BuzzerServer::Hub::accept() {
  acceptor.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
    if (stopping) return;
    if (ec) {
      // Out of descriptors, say: try again shortly rather than spin.
      accept_retry.expires_after(std::chrono::milliseconds(100));
      accept_retry.async_wait([this](boost::system::error_code wait_ec) {
        if (!wait_ec && !stopping) accept();
      });
      return;
    }
    boost::system::error_code endpoint_ec;
    // The peer may already be gone; then the socket is dropped unserved, and accepting goes on.
    const auto peer = socket.remote_endpoint(endpoint_ec);
    if (!endpoint_ec) {
      std::string address = peer.address().to_string();
      // Room is made before the new session starts, so the connection just accepted is never the
      // one evicted.
      make_room_for_page(address);
      boost::system::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      std::make_shared<HttpSession>(*this, std::move(socket), std::move(address))->start();
    }
    accept();
  });
}

// Groups open pages by address, oldest serial first. An address already at kMaxPagesPerAddress
// loses its own oldest page; otherwise, with kMaxPages open, the address holding most pages loses
// its oldest, the first in address order winning a tie. At most one page goes per call.
void BuzzerServer::Hub::make_room_for_page(const std::string& address) {
  std::map<std::string, std::vector<HttpSession*>> by_address;  // oldest first
  int open = 0;
  for (HttpSession* page : pages) {
    if (page->evicted()) continue;
    ++open;
    by_address[page->address()].push_back(page);
  }
  for (auto& [from, list] : by_address) {
    std::sort(list.begin(), list.end(), [](HttpSession* a, HttpSession* b) { return a->serial() < b->serial(); });
  }
  const std::vector<HttpSession*>* victims = nullptr;
  if (const auto own = by_address.find(address);
      own != by_address.end() && static_cast<int>(own->second.size()) >= kMaxPagesPerAddress) {
    victims = &own->second;
  } else if (open >= kMaxPages) {
    for (const auto& [from, list] : by_address) {
      if (victims == nullptr || list.size() > victims->size()) victims = &list;
    }
  }
  if (victims == nullptr) return;
  victims->front()->evict();
  std::lock_guard lock(stats_mutex);
  ++stats.refused_busy;
}

// Runs on the server thread. stopping is set first so the accept and retry handlers, completing
// with errors, do not re-arm; once no work is left, io.run returns.
void BuzzerServer::Hub::begin_stop() {
  stopping = true;
  boost::system::error_code ignored;
  acceptor.close(ignored);
  accept_retry.cancel();
  for (HttpSession* page : pages) page->cancel();
  for (auto& [code, phone] : phones) phone->close(close_code::kGoingAway, "the game has ended");
}

// Steps: a reloaded page replaces its old connection, a free place is found or made, the code is
// claimed, and the newcomer gets its welcome, any assignment already made and the current state.
void BuzzerServer::Hub::admit(const std::shared_ptr<PhoneSession>& phone) {
  const std::string identity = "phone:" + phone->token();
  // The same page again (a reload, a phone back from its lock screen whose
  // old connection has not timed out yet): the new connection takes over.
  for (auto it = phones.begin(); it != phones.end(); ++it) {
    if (it->second->token() == phone->token()) {
      it->second->close(close_code::kReplaced, "opened again elsewhere");
      phones.erase(it);
      break;
    }
  }
  // The places go to players first: a player's phone coming in when every
  // place is taken sends away a phone that is nobody's key.
  std::optional<uint8_t> code = codes.peek(identity);
  if (code && static_cast<int>(phones.size()) >= config.max_phones) {
    const auto idle = codes.is_players(*code) ? idle_phone() : phones.end();
    if (idle == phones.end()) {
      code.reset();
    } else {
      refuse_full(*idle->second);
      leave(*idle->second);
    }
  }
  if (code) code = codes.claim(identity);
  if (!code) {
    refuse_full(*phone);
    return;
  }
  // No other phone holds this code here: claim gave it to this identity, and any earlier
  // connection with the same token was erased above.
  phones[*code] = phone;
  {
    std::lock_guard lock(stats_mutex);
    count_of(*code).connected = true;
    stats.connected = static_cast<int>(phones.size());
  }
  phone->admitted(*code);
  if (desk) desk->arrived(*code, phone->token());
  phone->send(welcome_message(*buzzer_number(*code) + 1));
  // An assignment made before this connection is sent again, so a reloaded page still shows its
  // player.
  if (const auto it = assignments.find(*code); it != assignments.end()) phone->send(it->second);
  if (const std::string& state = state_of(*code); !state.empty()) phone->show(state);
}

// A player's own state if one was set, else the shared state of all other phones; the empty string
// means nothing to show.
const std::string& BuzzerServer::Hub::state_of(uint8_t code) const {
  const auto it = states.players.find(code);
  return it != states.players.end() ? it->second : states.others;
}

void BuzzerServer::Hub::wish(const PhoneSession& phone, std::string name, bool in) {
  if (desk && phone.code()) desk->wish(*phone.code(), phone.token(), std::move(name), in);
}

// phones is ordered by code, so walking it backwards finds the highest; prev(base()) turns the
// reverse iterator back into the forward one naming the same phone.
std::map<uint8_t, std::shared_ptr<PhoneSession>>::iterator BuzzerServer::Hub::idle_phone() {
  // Of the phones that are no player's key, the one of the highest buzzer number.
  for (auto it = phones.rbegin(); it != phones.rend(); ++it) {
    if (!codes.is_players(it->first)) return std::prev(it.base());
  }
  return phones.end();
}

void BuzzerServer::Hub::refuse_full(PhoneSession& phone) {
  {
    std::lock_guard lock(stats_mutex);
    ++stats.refused_full;
  }
  phone.close(close_code::kFull, "The party is full: " + std::to_string(config.max_phones) + " phones");
}

// A replaced connection still leaves later; the pointer check makes that a no-op, so it never
// releases the code its successor now holds.
void BuzzerServer::Hub::leave(const PhoneSession& phone) {
  const auto code = phone.code();
  if (!code) return;
  const auto it = phones.find(*code);
  if (it == phones.end() || it->second.get() != &phone) return;  // replaced, or gone already
  const std::shared_ptr<PhoneSession> keep = it->second;         // `phone` may be this last holder's
  phones.erase(it);
  // Releasing the code lets the same identity, or another, claim it again.
  codes.release("phone:" + phone.token());
  if (desk) desk->gone(phone.token());
  std::lock_guard lock(stats_mutex);
  count_of(*code).connected = false;
  stats.connected = static_cast<int>(phones.size());
}

// The code goes to the keyboard as an extended key; the listener is called after the lock is
// released, with the time the press arrived.
void BuzzerServer::Hub::press(uint8_t code, std::chrono::steady_clock::time_point arrived) {
  keyboard.push(pc::KeyCode::extended(code));
  {
    std::lock_guard lock(stats_mutex);
    ++stats.presses;
    ++count_of(code).presses;
  }
  if (listener) listener(code, arrived);
}

void BuzzerServer::Hub::drop(uint8_t code) {
  std::lock_guard lock(stats_mutex);
  ++stats.dropped;
  ++count_of(code).dropped;
}

void BuzzerServer::Hub::count_refused_join() {
  std::lock_guard lock(stats_mutex);
  ++stats.refused_join;
}

void BuzzerServer::Hub::count_refused_origin() {
  std::lock_guard lock(stats_mutex);
  ++stats.refused_origin;
}

void BuzzerServer::Hub::count_refused_busy() {
  std::lock_guard lock(stats_mutex);
  ++stats.refused_busy;
}

void BuzzerServer::Hub::count_refused_wait() {
  std::lock_guard lock(stats_mutex);
  ++stats.refused_wait;
}

// Every wrong code is counted; a line comes back from join_guard only when it has one to report,
// and is passed on only if a report callback is set.
void BuzzerServer::Hub::wrong_code(const std::string& address, std::chrono::steady_clock::time_point now) {
  const std::optional<std::string> line = join_guard.failed(address, now);
  {
    std::lock_guard lock(stats_mutex);
    ++stats.wrong_codes;
  }
  if (line && config.report) config.report(*line);
}

void BuzzerServer::Hub::count_disconnected() {
  std::lock_guard lock(stats_mutex);
  ++stats.disconnected;
}

// Callers hold stats_mutex. A code seen for the first time gets a record, not connected, with zero
// counts; the returned reference must be used before another push_back can move it.
PhoneCount& BuzzerServer::Hub::count_of(uint8_t code) {
  for (PhoneCount& c : stats.phones) {
    if (c.code == code) return c;
  }
  stats.phones.push_back(PhoneCount{code, false, 0, 0});
  return stats.phones.back();
}

BuzzerServer::BuzzerServer(ServerConfig config, pc::Keyboard& keyboard, CodePool& codes, PressListener listener,
                           PhoneDesk* desk) {
  // An empty join code or public host is filled in here; the chosen LAN address becomes the host
  // and the rest are kept for other_addresses.
  if (config.join_code.empty()) config.join_code = make_join_code();
  std::vector<LanInterface> others;
  if (config.public_host.empty()) {
    LanAddresses addresses = lan_addresses();
    config.public_host = addresses.chosen;
    others = std::move(addresses.others);
  }
  hub_ = std::make_unique<Hub>(std::move(config), keyboard, codes, std::move(listener), desk);
  hub_->other_addresses = std::move(others);
  Hub& hub = *hub_;
  try {
    const tcp::endpoint endpoint(net::ip::make_address(hub.config.bind_address), hub.config.port);
    hub.acceptor.open(endpoint.protocol());
    hub.acceptor.set_option(tcp::acceptor::reuse_address(true));
    hub.acceptor.bind(endpoint);
    hub.acceptor.listen(net::socket_base::max_listen_connections);
  } catch (const boost::system::system_error& e) {
    throw std::runtime_error("the buzzer server cannot listen on " + hub.config.bind_address + " port " +
                             std::to_string(hub.config.port) + ": " + e.code().message());
  }
  // Read back after listening, so a configured port of 0 reports the port actually bound.
  hub.config.port = hub.acceptor.local_endpoint().port();
  // The accept is queued before the thread starts, so io.run has work and does not return at once.
  hub.accept();
  std::promise<clockid_t> clock;
  auto clock_ready = clock.get_future();
  hub.thread = std::thread([&hub, &clock] {
    clockid_t id{};
    pthread_getcpuclockid(pthread_self(), &id);
    clock.set_value(id);
    hub.io.run();
  });
  // Waiting here keeps the local promise alive until the thread has set it, and gives cpu_seconds
  // the server thread's own CPU clock.
  hub.thread_clock = clock_ready.get();
}

BuzzerServer::~BuzzerServer() { stop(); }

void BuzzerServer::stop() {
  Hub& hub = *hub_;
  // A second call, or the destructor after an explicit stop, finds the thread joined and does
  // nothing.
  if (!hub.thread.joinable()) return;
  net::post(hub.io, [&hub] { hub.begin_stop(); });
  // The phones are told goodbye; one that does not answer is not waited for long.
  std::promise<void> ended;
  auto end = ended.get_future();
  // If io.run has not returned within a second, the watchdog stops the io_context; setting ended
  // after the join lets it exit early when io.run returns in time.
  std::thread watchdog([&hub, &end] {
    if (end.wait_for(std::chrono::seconds(1)) == std::future_status::timeout) hub.io.stop();
  });
  hub.thread.join();
  ended.set_value();
  watchdog.join();
  // Whatever did not end in time ends now, so no phone waits on a silent socket.
  for (PhoneSession* phone : hub.sockets) phone->abort();
  for (HttpSession* page : hub.pages) page->abort();
}

const std::vector<LanInterface>& BuzzerServer::other_addresses() const { return hub_->other_addresses; }

uint16_t BuzzerServer::port() const { return hub_->config.port; }

int BuzzerServer::max_phones() const { return hub_->config.max_phones; }

const std::string& BuzzerServer::join_code() const { return hub_->config.join_code; }

std::string BuzzerServer::url() const {
  return "http://" + hub_->config.public_host + ":" + std::to_string(port()) + "/?code=" + join_code();
}

void BuzzerServer::assign(uint8_t code, int player_number, Rgb colour) {
  Hub& hub = *hub_;
  // The message is built on the caller's thread; stored by code, it is also sent to a phone that
  // connects later.
  net::post(hub.io, [&hub, code, message = player_message(player_number, colour)] {
    hub.assignments[code] = message;
    if (const auto it = hub.phones.find(code); it != hub.phones.end()) it->second->send(message);
  });
}

void BuzzerServer::follow(PhoneStates states) {
  Hub& hub = *hub_;
  // Only phones whose state changes to a non-empty one are told; the old state is compared through
  // state_of before the new set replaces it.
  net::post(hub.io, [&hub, states = std::move(states)]() mutable {
    for (const auto& [code, phone] : hub.phones) {
      const auto now = states.players.find(code);
      const std::string& next = now != states.players.end() ? now->second : states.others;
      if (!next.empty() && next != hub.state_of(code)) phone->show(next);
    }
    hub.states = std::move(states);
  });
}

void BuzzerServer::clear_assignments() {
  Hub& hub = *hub_;
  net::post(hub.io, [&hub] { hub.assignments.clear(); });
}

ServerStats BuzzerServer::stats() const {
  std::lock_guard lock(hub_->stats_mutex);
  // A copy taken under the lock, so the caller never sees counters half updated.
  ServerStats s = hub_->stats;
  s.sockets = hub_->open_sockets;
  return s;
}

double BuzzerServer::cpu_seconds() const {
  timespec t{};
  // Gives 0 when the clock cannot be read.
  if (clock_gettime(hub_->thread_clock, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace frontend::buzzers
