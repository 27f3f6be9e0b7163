#include "frontend/session/native_extras.h"

#include "frontend/buzzers/phone_buzzers.h"
#include "frontend/buzzers/player_seats.h"
#include "frontend/party/race_chart.h"
#include "frontend/picture/screen_picture.h"

namespace frontend {

namespace {

std::shared_ptr<buzzers::PhoneBuzzers> start_phones(Session& session, std::FILE* out) {
  const BuzzerSetting& setting = *session.options().buzzers;
  buzzers::ServerConfig config;
  config.port = setting.port;
  config.bind_address = setting.bind_address;
  // Bound to one address: that is the one phones reach.
  if (config.bind_address != "0.0.0.0" && config.bind_address != "::") config.public_host = config.bind_address;
  // Wrong join codes, as the host's reports go by default: the server's
  // thread may not draw on the game's screen.
  config.report = [](const std::string& line) { std::fprintf(stderr, "martelo: %s\n", line.c_str()); };
  auto phones = std::make_shared<buzzers::PhoneBuzzers>(config, session.machine().keyboard, session.buzzer_codes());
  phones->announce(out);
  session.on_race_view([seats = buzzers::PlayerSeats([p = phones.get()](const std::vector<uint8_t>& keys) {
                          p->assign_players(keys);
                        })](const RaceView& view) mutable { seats.see(view); });
  return phones;
}

}  // namespace

SessionExtras native_extras() {
  SessionExtras extras;
  extras.start_phones = start_phones;
  extras.draw_chart = party::write_race_chart;
  extras.save_png = save_screen_png;
  return extras;
}

}  // namespace frontend
