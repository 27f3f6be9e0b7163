// Phones as buzzers for one sitting (--buzzers): the server, the join
// address and QR code told to the host, and each phone told its player once
// the game's setup has given out the keys.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/buzzers/buzzer_server.h"
#include "frontend/buzzers/qr.h"

namespace frontend::buzzers {

class PhoneBuzzers {
 public:
  // Starts the server; throws std::runtime_error if it cannot listen. With
  // `desk`, phones may join a party's lobby under their names.
  PhoneBuzzers(ServerConfig config, pc::Keyboard& keyboard, CodePool& codes, PhoneDesk* desk = nullptr,
               PressListener listener = {});

  // The address, the join code and the QR code, as text (UTF-8).
  void announce(std::FILE* out) const;
  // The QR code of the address, for a window to draw.
  const QrCode& qr() const { return qr_; }
  // Where phones reach the server and the code they join with, kept here
  // (not asked of the server) so that frontends built without the server,
  // as for the browser, still compile and link their join cards.
  const std::string& url() const { return url_; }
  const std::string& join_code() const { return join_code_; }

  // The players' keys in player order, as the game keeps them: each key that
  // is a buzzer's tells its phone the player's number and colour (`colour`
  // of the player's number, as every screen shows it), and stays that
  // buzzer's while the setup lasts.
  void assign_players(const std::vector<uint8_t>& keys, const std::function<Rgb(int number)>& colour);

  BuzzerServer& server() { return *server_; }

 private:
  CodePool& codes_;
  std::unique_ptr<BuzzerServer> server_;
  std::string url_;
  std::string join_code_;
  QrCode qr_;
};

}  // namespace frontend::buzzers
