// Inside the buzzer server: what its connections share, touched only on the
// server's thread (but for the counts, read from any thread under a lock).
#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "frontend/buzzers/buzzer_server.h"
#include "frontend/buzzers/code_pool.h"
#include "frontend/buzzers/join_guard.h"
#include "frontend/buzzers/phone_desk.h"

namespace frontend::buzzers {

class PhoneSession;
class HttpSession;

// Connections still speaking HTTP (a page being fetched, an upgrade on its
// way), in all and from one address. A newcomer beyond either limit takes
// the place of the oldest such connection of its own address, or else of
// the address that holds the most: connections that never finish their
// request (slowloris) cannot keep new phones out, nor can one machine hold
// more than a few. Phones past their handshake have places of their own.
constexpr int kMaxPages = 32;
constexpr int kMaxPagesPerAddress = 6;
// Phones' WebSockets at once: admitted, refused (being told why) or closing.
constexpr int kMaxPhoneSockets = 48;
// Of those, refused ones being told why; beyond it, the refusal is a bare
// HTTP status, so that wrong codes cannot take the phones' places.
constexpr int kMaxRefusedSockets = 8;

struct BuzzerServer::Hub {
  Hub(ServerConfig config, pc::Keyboard& keyboard, CodePool& codes, PressListener listener, PhoneDesk* desk);
  ~Hub();

  void accept();
  // Room for a new connection from `address` among the pages.
  void make_room_for_page(const std::string& address);
  void begin_stop();

  // A phone that has opened its WebSocket: it gets its code and is told
  // so, or is closed (the party is full).
  void admit(const std::shared_ptr<PhoneSession>& phone);
  // The connected phone to send away for a player's, if any: phones.end() if none.
  std::map<uint8_t, std::shared_ptr<PhoneSession>>::iterator idle_phone();
  // Closed at once: every phone place is taken.
  void refuse_full(PhoneSession& phone);
  // A phone's connection has ended.
  void leave(const PhoneSession& phone);
  void press(uint8_t code, std::chrono::steady_clock::time_point arrived);
  // A phone asks to join the party's lobby under `name`, or to leave it.
  void wish(const PhoneSession& phone, std::string name, bool in);
  // The state the phone holding `code` is to show now (empty: none).
  const std::string& state_of(uint8_t code) const;
  void drop(uint8_t code);
  void count_refused_join();
  void count_refused_origin();
  void count_refused_wait();
  void count_refused_busy();
  // A wrong join code from `address`: counted, limited, and told to the host.
  void wrong_code(const std::string& address, std::chrono::steady_clock::time_point now);
  void count_disconnected();
  PhoneCount& count_of(uint8_t code);  // under stats_mutex

  ServerConfig config;
  std::vector<LanInterface> other_addresses;
  pc::Keyboard& keyboard;
  CodePool& codes;
  PressListener listener;
  PhoneDesk* desk;

  mutable std::mutex stats_mutex;
  ServerStats stats;

  bool stopping = false;
  std::atomic<int> open_sockets = 0;
  JoinGuard join_guard;
  std::map<uint8_t, std::string> assignments;               // code -> its "player" message
  PhoneStates states;                                       // what each phone shows
  std::map<uint8_t, std::shared_ptr<PhoneSession>> phones;  // connected, by code
  std::set<HttpSession*> pages;                             // connections still speaking HTTP
  uint64_t page_serials = 0;
  int refused_sockets = 0;
  std::set<PhoneSession*> sockets;  // every phone's, admitted or not

  // Last, so that it goes first: the connections its handlers still hold
  // close while the records above are alive.
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor{io};
  boost::asio::steady_timer accept_retry{io};
  std::thread thread;
  clockid_t thread_clock{};
};

}  // namespace frontend::buzzers
