// What a phone and the buzzer server say to each other.
//
// The page opens the WebSocket at /ws?code=JOIN_CODE&token=TOKEN: the join
// code shown by the program, and a token of the page's own (kept in the
// phone's storage) by which a phone that comes back gets its buzzer again.
// Then, as text messages of JSON:
//   phone -> program  {"t":"press"}                      the buzzer pressed
//                     {"t":"join","name":"Zoé"}          in a party: let me in, under this name
//                     {"t":"leave"}                      in a party: let me out
//   program -> phone  {"t":"welcome","buzzer":N}         connected, buzzer N (1-based)
//                     {"t":"player","number":P,"colour":"#rrggbb"}
//                                                        it is player P's key
//                     {"t":"state",...}                  where the game is, for this phone
//                                                        (see phone_follow.h)
// Anything else from a phone ends its connection, with one of the close
// codes below and a reason it can show. A wrong join code, and a wait after
// too many, are said the same way (the WebSocket opened, then closed with
// kWrongCode or kWait): a page cannot read the status of a refused upgrade.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frontend::buzzers {

// The largest message a phone may send, in bytes.
constexpr std::size_t kMaxPhoneMessageBytes = 128;

struct JoinCheck {
  bool ok = false;
  std::string token;    // when ok, or refused for its code only
  int http_status = 0;  // when refused: 400, 403 or 404
  std::string refusal;  // when refused: said in the response
};

// Checks the target of a WebSocket upgrade ("/ws?code=...&token=...")
// against the join code.
JoinCheck check_join(std::string_view target, std::string_view join_code);

// True when a WebSocket upgrade may be taken from `origin` (its Origin
// header, if it has one) to `host` (its Host header): the page's own origin,
// or none at all (a native client; a browser always sends one). A page of
// any other site that a phone happens to show is refused.
bool origin_allowed(const std::optional<std::string_view>& origin, std::string_view host);

// True for a token a page may send: 16 to 64 of A-Z a-z 0-9 _ -.
bool valid_token(std::string_view token);

enum class PhoneMessage { Press, Join, Leave, Malformed, UnknownKind };

// A text message from a phone; a join's name (UTF-8, as sent) goes to `name`.
PhoneMessage parse_phone_message(std::string_view text, std::string* name = nullptr);

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::string welcome_message(int buzzer_number);
std::string player_message(int player_number, Rgb colour);

// Close codes (RFC 6455 and the private range 4000-4999) and their reasons.
namespace close_code {
constexpr uint16_t kUnsupported = 1003;  // a binary message, or a message of no known kind
constexpr uint16_t kMalformed = 1007;    // not JSON (invalid UTF-8 gets it from the library)
constexpr uint16_t kPolicy = 1008;       // too many messages
constexpr uint16_t kTooBig = 1009;       // above kMaxPhoneMessageBytes (sent by the library)
constexpr uint16_t kGoingAway = 1001;    // the program stops
constexpr uint16_t kFull = 1013;         // every phone place is taken ("try again later")
constexpr uint16_t kReplaced = 4000;     // the same page connected again elsewhere
constexpr uint16_t kWrongCode = 4001;    // the join code is wrong (or missing)
constexpr uint16_t kWait = 4002;         // too many wrong codes: the code is not checked for a while
}  // namespace close_code

}  // namespace frontend::buzzers
