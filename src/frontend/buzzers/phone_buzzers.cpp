/*
 * Owns the buzzer server for a sitting and copies its url and join code, plus the QR code of that
 * url, when constructed. The members are initialised in declaration order, and url_, join_code_
 * and qr_ read server_, so server_ must stay declared before them. announce prints the join
 * details for the host, and assign_players tells each phone its player.
 */
#include "frontend/buzzers/phone_buzzers.h"

#include <unistd.h>

#include "frontend/buzzers/code_pool.h"
#include "frontend/keys/buzzer_codes.h"

namespace frontend::buzzers {

PhoneBuzzers::PhoneBuzzers(ServerConfig config, pc::Keyboard& keyboard, CodePool& codes, PhoneDesk* desk,
                           PressListener listener)
    : codes_(codes),
      server_(std::make_unique<BuzzerServer>(std::move(config), keyboard, codes, std::move(listener), desk)),
      url_(server_->url()),
      join_code_(server_->join_code()),
      qr_(make_qr(url_)) {}

void PhoneBuzzers::announce(std::FILE* out) const {
  std::fprintf(out, "Phones as buzzers: open %s\n(join code %s, port %u; at most %d phones)\n", server_->url().c_str(),
               server_->join_code().c_str(), static_cast<unsigned>(server_->port()), server_->max_phones());
  // The other addresses are listed so that the host can pick one to serve with --buzzers-bind.
  if (!server_->other_addresses().empty()) {
    std::string others;
    for (const LanInterface& i : server_->other_addresses()) {
      others += (others.empty() ? "" : ", ") + i.name + " " + i.address;
    }
    std::fprintf(out, "(other addresses of this machine: %s; --buzzers-bind ADDRESS serves one)\n", others.c_str());
  }
  // A terminal gets the code in colours of its own, whatever its theme.
  const bool terminal = isatty(fileno(out)) != 0;
  // A terminal gets qr_terminal_text; any other stream, such as a file or pipe, gets the plain
  // qr_text.
  std::fputs((terminal ? qr_terminal_text(qr_) : qr_text(qr_)).c_str(), out);
  std::fflush(out);
}

void PhoneBuzzers::assign_players(const std::vector<uint8_t>& keys, const std::function<Rgb(int)>& colour) {
  // A player's phone that drops (its lock screen) finds its code waiting.
  codes_.keep_for_players(keys);
  // Cleared first so that a buzzer no longer among the keys loses its old player number.
  server_->clear_assignments();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Keys that are not buzzers are skipped but still count in the numbering: the key at index 2
    // is always player 3.
    if (!is_buzzer_code(keys[i])) continue;
    const int player = static_cast<int>(i) + 1;
    server_->assign(keys[i], player, colour(player));
  }
}

}  // namespace frontend::buzzers
