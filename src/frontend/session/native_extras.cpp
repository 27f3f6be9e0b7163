#include "frontend/session/native_extras.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "frontend/buzzers/phone_buzzers.h"
#include "frontend/buzzers/phone_follow.h"
#include "frontend/buzzers/player_seats.h"
#include "frontend/party/player_palette.h"
#include "frontend/party/race_chart.h"
#include "frontend/picture/screen_picture.h"

namespace frontend {

namespace {

// A player's colour as every screen shows it: the party's guest's, else the
// palette's by lane.
buzzers::Rgb colour_of(const Session& session, int number) {
  for (const PartyPlayer& p : session.party_view()->players) {
    if (p.number == number && session.party_view()->party) {
      const party::Colour c = party::from_rgb(p.rgb);
      return buzzers::Rgb{c.r, c.g, c.b};
    }
  }
  const party::Colour c = party::palette_colour(number - 1);
  return buzzers::Rgb{c.r, c.g, c.b};
}

// With MARTELO_TRACE_LATENCY, each phone press's arrival in calendar time
// on standard error, to be matched with the frame that shows it.
buzzers::PressListener press_trace() {
  if (std::getenv("MARTELO_TRACE_LATENCY") == nullptr) return {};
  return [](uint8_t, std::chrono::steady_clock::time_point arrived) {
    const auto ago = std::chrono::steady_clock::now() - arrived;
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch() - ago;
    std::fprintf(stderr, "martelo: phone press arrived at %.6f s\n",
                 std::chrono::duration<double>(since_epoch).count());
  };
}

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
  auto phones = std::make_shared<buzzers::PhoneBuzzers>(config, session.machine().keyboard, session.buzzer_codes(),
                                                        &session.phone_desk(), press_trace());
  phones->announce(out);
  session.on_race_view([seats = buzzers::PlayerSeats([p = phones.get(), &session](const std::vector<uint8_t>& keys) {
                          p->assign_players(keys, [&session](int number) { return colour_of(session, number); });
                        })](const RaceView& view) mutable { seats.see(view); });
  // Each phone follows the game from its player's side: both views are
  // told on the game's thread, the follower's own.
  auto follow = std::make_shared<buzzers::PhoneFollow>(
      [p = phones.get()](const buzzers::PhoneStates& states) { p->server().follow(states); });
  session.on_party_view([follow, &session](const PartyView& view) { follow->see(view, *session.race_view()); });
  session.on_race_view([follow, &session](const RaceView& view) { follow->see_race(*session.party_view(), view); });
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
