/*
 * Checks and reads what phones send, and writes what is sent back to them. check_join vets the
 * path, join code and token of a WebSocket upgrade, and origin_allowed compares its Origin header
 * with Host. parse_phone_message sorts a text message into a kind. welcome_message and
 * player_message build the replies with nlohmann::json.
 */
#include "frontend/buzzers/phone_protocol.h"

#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace frontend::buzzers {

namespace {

// The value of `name` in a query string "a=1&b=2", if it is there once.
bool query_value(std::string_view query, std::string_view name, std::string_view& value) {
  // Values are compared raw, with no percent-decoding; a pair without '=' is skipped, and "code="
  // counts as found with an empty value.
  bool found = false;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos || pair.substr(0, eq) != name) continue;
    // "code=1&code=2" returns false even though each value alone would be read.
    if (found) return false;  // twice: refused rather than guessed
    value = pair.substr(eq + 1);
    found = true;
  }
  return found;
}

JoinCheck refuse(int status, std::string why) {
  JoinCheck check;
  check.http_status = status;
  check.refusal = std::move(why);
  return check;
}

}  // namespace

bool origin_allowed(const std::optional<std::string_view>& origin, std::string_view host) {
  if (!origin) return true;
  // With an Origin header present, an empty Host matches nothing.
  if (host.empty()) return false;
  const auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    }
    return true;
  };
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (origin->size() == scheme.size() + host.size() && same(origin->substr(0, scheme.size()), scheme) &&
        same(origin->substr(scheme.size()), host)) {
      return true;
    }
  }
  return false;
}

bool valid_token(std::string_view token) {
  // Length must be 16 to 64 inclusive, and each character one of A-Z a-z 0-9 _ -.
  if (token.size() < 16 || token.size() > 64) return false;
  for (const char c : token) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

JoinCheck check_join(std::string_view target, std::string_view join_code) {
  const std::size_t q = target.find('?');
  // Only the exact path "/ws" passes; "/ws/" and "/wsx" get 404.
  if (target.substr(0, q) != "/ws") return refuse(404, "no such place");
  const std::string_view query = q == std::string_view::npos ? std::string_view{} : target.substr(q + 1);
  std::string_view code, token;
  // The token is read before the code, so a refusal for a wrong code can still carry a valid
  // token.
  const bool has_token = query_value(query, "token", token) && valid_token(token);
  if (!query_value(query, "code", code) || code != join_code) {
    JoinCheck check = refuse(403, "wrong join code");
    if (has_token) check.token = std::string(token);
    return check;
  }
  // A right code without a valid token is a 400, not a 403.
  if (!has_token) return refuse(400, "no valid token");
  JoinCheck check;
  check.ok = true;
  check.token = std::string(token);
  return check;
}

PhoneMessage parse_phone_message(std::string_view text, std::string* name) {
  // Parsed without exceptions; a discarded result means the text was not JSON.
  const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return PhoneMessage::Malformed;
  if (!json.is_object() || !json.contains("t")) return PhoneMessage::UnknownKind;
  const auto& kind = json["t"];
  // Exact key counts: {"t":"press","x":1} is UnknownKind, as is a "t" that is not the string
  // "press".
  if (json.size() == 1 && kind == "press") return PhoneMessage::Press;
  if (json.size() == 1 && kind == "leave") return PhoneMessage::Leave;
  if (json.size() == 2 && kind == "join" && json.contains("name") && json["name"].is_string()) {
    // name may be null when the caller does not want the name.
    if (name) *name = json["name"].get<std::string>();
    return PhoneMessage::Join;
  }
  return PhoneMessage::UnknownKind;
}

std::string welcome_message(int buzzer_number) {
  return nlohmann::json{{"t", "welcome"}, {"buzzer", buzzer_number}}.dump();
}

std::string player_message(int player_number, Rgb colour) {
  char hex[8];
  // Lowercase "#rrggbb": eight bytes hold '#', six hex digits and the terminating NUL.
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", colour.r, colour.g, colour.b);
  return nlohmann::json{{"t", "player"}, {"number", player_number}, {"colour", hex}}.dump();
}

}  // namespace frontend::buzzers
