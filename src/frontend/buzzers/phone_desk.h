// What the phones ask of a party's lobby, kept for it to read: each phone's
// wish (to join under a name, or to leave) and whether it is on the line.
//
// The phones' server writes on its own thread; the lobby reads on the
// game's. A wish wakes the lobby as a key would: while the lobby is open,
// the phone's buzzer key is pushed (the `wake` given), and the lobby, reading
// a phone's key, looks its wish up here rather than taking the press as a
// join or a leave. A wish made while the lobby is closed (a race is on)
// waits for the lobby to open again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace frontend::buzzers {

struct PhoneWish {
  uint8_t code = 0;
  std::string token;
  std::string name;  // as the phone sent it; the lobby cleans it
  bool in = false;   // to join (or be renamed), else to leave
  friend bool operator==(const PhoneWish&, const PhoneWish&) = default;
};

class PhoneDesk {
 public:
  // Told, under the desk's lock, of a code whose lobby must look again.
  explicit PhoneDesk(std::function<void(uint8_t code)> wake = {}) : wake_(std::move(wake)) {}

  // Server's thread: phone `token` holds `code` and is on the line, or has gone.
  void arrived(uint8_t code, const std::string& token);
  void gone(const std::string& token);
  // Server's thread: the phone's latest wish.
  void wish(uint8_t code, const std::string& token, std::string name, bool in);

  // Game's thread: the lobby opens (every wish, to catch up on) and closes.
  std::vector<PhoneWish> open();
  void close();

  // True when `code` is a phone's (now or before): its presses are no joins.
  bool is_phone(uint8_t code) const;
  // The wish of the phone holding `code`, if it made one.
  std::optional<PhoneWish> wish_of(uint8_t code) const;
  // True while phone `token` is on the line.
  bool connected(const std::string& token) const;

 private:
  void wake(uint8_t code);  // under mutex_

  std::function<void(uint8_t)> wake_;
  mutable std::mutex mutex_;
  bool open_ = false;
  std::map<uint8_t, std::string> tokens_;    // code -> the phone that holds it
  std::map<std::string, PhoneWish> wishes_;  // by token
  std::map<std::string, bool> links_;        // by token: on the line
};

}  // namespace frontend::buzzers
