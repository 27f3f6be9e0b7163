// The phones' buzzer server (--buzzers): a small web server on the local
// network that serves one page, the phone's buzzer, and a WebSocket through
// which each phone's presses reach the PC's keyboard as its buzzer's key.
//
// Boost.Beast over Boost.Asio, on a thread of its own. It serves nothing
// else: no files behind it. Each phone must give the join code to connect;
// at most `max_phones` are connected at once; a phone that comes back (same
// token) gets its buzzer code again. A phone that sends presses faster than
// a person can has the extra ones dropped and counted; one that sends
// anything but presses, messages too large or too many, is disconnected
// with a reason and nothing of it reaches the game.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/buzzers/lan_address.h"
#include "frontend/buzzers/phone_follow.h"
#include "frontend/buzzers/phone_protocol.h"

namespace pc {
class Keyboard;
}

namespace frontend::buzzers {

class CodePool;
class PhoneDesk;

struct ServerConfig {
  std::string bind_address = "0.0.0.0";  // every interface; tests give 127.0.0.1
  uint16_t port = 8079;                  // 0: a free port, chosen by the system
  int max_phones = 20;
  std::string join_code;    // empty: a new random one
  std::string public_host;  // the host in the address shown; empty: lan_addresses()
  // Told lines worth the host's attention (wrong join codes), on the
  // server's thread; none by default.
  std::function<void(const std::string& line)> report;
};

// Per-phone presses a second beyond which they are dropped (a person mashes
// at 10 to 15), and messages a second beyond which the phone is disconnected.
constexpr std::size_t kMaxPressesPerSecond = 30;
constexpr std::size_t kMaxMessagesPerSecond = 120;

struct PhoneCount {
  uint8_t code = 0;
  bool connected = false;
  uint64_t presses = 0;  // delivered to the keyboard
  uint64_t dropped = 0;  // above kMaxPressesPerSecond
};

struct ServerStats {
  int sockets = 0;    // open: phones, and pages being fetched
  int connected = 0;  // phones
  uint64_t presses = 0;
  uint64_t dropped = 0;
  uint64_t refused_join = 0;       // upgrade without the join code or a token
  uint64_t wrong_codes = 0;        // of those, a wrong join code (or none): what a host may show
  uint64_t refused_wait = 0;       // not checked: its address, or every newcomer, must wait
  uint64_t refused_origin = 0;     // upgrade from another site's page
  uint64_t refused_full = 0;       // closed at once: every phone place taken
  uint64_t refused_busy = 0;       // connections closed for room: unfinished requests, phones beyond the limit
  uint64_t disconnected = 0;       // closed for a wrong, malformed, large or excess message
  std::vector<PhoneCount> phones;  // by code, every phone that has joined
};

// Told of every press delivered, on the server's thread, with the moment it
// arrived: after it is in the keyboard's queue.
using PressListener = std::function<void(uint8_t code, std::chrono::steady_clock::time_point arrived)>;

class BuzzerServer {
 public:
  // Listens at once; throws std::runtime_error if it cannot (port taken).
  // With `desk`, the phones' wishes to join a party's lobby and their links
  // are told there.
  BuzzerServer(ServerConfig config, pc::Keyboard& keyboard, CodePool& codes, PressListener listener = {},
               PhoneDesk* desk = nullptr);
  ~BuzzerServer();  // stop()
  BuzzerServer(const BuzzerServer&) = delete;
  BuzzerServer& operator=(const BuzzerServer&) = delete;

  uint16_t port() const;
  int max_phones() const;
  const std::string& join_code() const;
  // The page's address with the join code: what the QR code holds.
  std::string url() const;
  // The machine's other addresses, when the one shown was chosen for the
  // host (no --buzzers-bind): phones on another network reach one of them.
  const std::vector<LanInterface>& other_addresses() const;

  // Tells the phone holding `code` (now, or when it comes back) whose key it is.
  void assign(uint8_t code, int player_number, Rgb colour);
  void clear_assignments();
  // Each phone's state from now on (see phone_follow.h): sent to those
  // connected whose state changed, and to each phone that connects.
  void follow(PhoneStates states);

  ServerStats stats() const;
  // Processor time the server's thread has used.
  double cpu_seconds() const;

  // Says goodbye to every phone (for at most a second) and stops the thread.
  void stop();

  struct Hub;

 private:
  std::unique_ptr<Hub> hub_;
};

}  // namespace frontend::buzzers
