// What phones may say: the join check of the WebSocket's address and the
// kinds of messages, as tables of named cases.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/buzzers/phone_protocol.h"

namespace frontend::buzzers {
namespace {

// The token that every well-formed row carries: 32 letters and digits. An accepted check must hand
// back exactly this text as its token.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// One case for check_join. status is 0 when the join is accepted, otherwise the HTTP status
// expected: 403 for a code problem, 400 for a token problem, 404 for a path other than /ws.
struct JoinRow {
  const char* name;
  std::string target;
  int status;  // 0: accepted
};

// The rows fix the order of the checks. The path comes first, so other_path gives 404 even with
// the right code. The code comes next, so no_query gives 403, not 400. The code must match exactly
// and only once, so prefix and repeat are refused. The token must be 32 characters with no slash:
// 3, 65, or a slash all give 400. Parameters may come in either order.
const JoinRow kJoinRows[] = {
    {"accepted", std::string("/ws?code=482915&token=") + kToken, 0},
    {"token_first", std::string("/ws?token=") + kToken + "&code=482915", 0},
    {"no_code", std::string("/ws?token=") + kToken, 403},
    {"wrong_code", std::string("/ws?code=482916&token=") + kToken, 403},
    {"code_prefix", std::string("/ws?code=48291&token=") + kToken, 403},
    {"code_twice", std::string("/ws?code=482915&code=482915&token=") + kToken, 403},
    {"empty_code", std::string("/ws?code=&token=") + kToken, 403},
    {"no_query", "/ws", 403},
    {"no_token", "/ws?code=482915", 400},
    {"short_token", "/ws?code=482915&token=abc", 400},
    {"token_with_slash", "/ws?code=482915&token=0123456789abcdef/123", 400},
    {"long_token", "/ws?code=482915&token=" + std::string(65, 'a'), 400},
    {"other_path", std::string("/socket?code=482915&token=") + kToken, 404},
    {"root", "/", 404},
};

// origin is empty when no Origin header was sent. host is the Host header that the page was served
// under.
struct OriginRow {
  const char* name;
  std::optional<std::string_view> origin;
  std::string_view host;
  bool allowed;
};

// An origin is allowed only when its scheme is http or https and its host and port equal host,
// ignoring letter case. The whole text must match, so port 80790 does not match 8079. The text
// "null", an empty origin and an empty host are refused.
const OriginRow kOriginRows[] = {
    {"native_client_sends_none", std::nullopt, "192.168.1.20:8079", true},
    {"the_page_itself", "http://192.168.1.20:8079", "192.168.1.20:8079", true},
    {"letters_in_any_case", "HTTP://Party.Local:8079", "party.local:8079", true},
    {"behind_tls", "https://192.168.1.20:8079", "192.168.1.20:8079", true},
    {"another_site", "http://evil.example", "192.168.1.20:8079", false},
    {"another_port", "http://192.168.1.20:8080", "192.168.1.20:8079", false},
    {"a_longer_host", "http://192.168.1.20:80790", "192.168.1.20:8079", false},
    {"opaque_origin", "null", "192.168.1.20:8079", false},
    {"empty_origin", "", "192.168.1.20:8079", false},
    {"no_host", "http://192.168.1.20:8079", "", false},
    {"other_scheme", "file://192.168.1.20:8079", "192.168.1.20:8079", false},
};

class OriginTable : public testing::TestWithParam<OriginRow> {};

TEST_P(OriginTable, TakesOnlyThePagesOwnOriginOrNone) {
  EXPECT_EQ(origin_allowed(GetParam().origin, GetParam().host), GetParam().allowed);
}

// Each case is named by its row's name, so names must be unique and valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Upgrades, OriginTable, testing::ValuesIn(kOriginRows),
                         [](const auto& info) { return std::string(info.param.name); });

class JoinCheckTable : public testing::TestWithParam<JoinRow> {};

TEST_P(JoinCheckTable, AcceptsOnlyTheJoinCodeAndAToken) {
  const JoinRow& row = GetParam();
  // The join code expected by the server is passed in and compared with the code in the target.
  const JoinCheck check = check_join(row.target, "482915");
  // ok and http_status must agree: an accepted join reports status 0.
  EXPECT_EQ(check.ok, row.status == 0);
  EXPECT_EQ(check.http_status, row.status);
  if (check.ok) {
    EXPECT_EQ(check.token, kToken);
  } else {
    // Every refusal carries some text explaining it.
    EXPECT_FALSE(check.refusal.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, JoinCheckTable, testing::ValuesIn(kJoinRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct MessageRow {
  const char* name;
  std::string text;
  PhoneMessage expected;
};

// Malformed means the text is not parseable JSON. Any parseable value that is not an object of a
// known kind with exactly its fields is UnknownKind: extra fields, a non-string t, arrays and bare
// numbers. Whitespace around tokens is allowed. A join needs a string name, which may be empty. A
// leave takes no other field.
const MessageRow kMessageRows[] = {
    {"press", R"({"t":"press"})", PhoneMessage::Press},
    {"press_spaced", R"( { "t" : "press" } )", PhoneMessage::Press},
    {"not_json", R"({"t":"press")", PhoneMessage::Malformed},
    {"empty", "", PhoneMessage::Malformed},
    {"plain_word", "press", PhoneMessage::Malformed},
    {"other_kind", R"({"t":"hello"})", PhoneMessage::UnknownKind},
    {"extra_field", R"({"t":"press","n":1})", PhoneMessage::UnknownKind},
    {"kind_not_string", R"({"t":1})", PhoneMessage::UnknownKind},
    {"array", R"(["press"])", PhoneMessage::UnknownKind},
    {"number", "42", PhoneMessage::UnknownKind},
    {"join", R"({"t":"join","name":"Zoé"})", PhoneMessage::Join},
    {"join_empty_name", R"({"t":"join","name":""})", PhoneMessage::Join},
    {"join_no_name", R"({"t":"join"})", PhoneMessage::UnknownKind},
    {"join_name_not_string", R"({"t":"join","name":7})", PhoneMessage::UnknownKind},
    {"leave", R"({"t":"leave"})", PhoneMessage::Leave},
    {"leave_extra", R"({"t":"leave","name":"x"})", PhoneMessage::UnknownKind},
};

class PhoneMessageTable : public testing::TestWithParam<MessageRow> {};

TEST_P(PhoneMessageTable, IsTakenOnlyWhenOfAKnownShape) {
  EXPECT_EQ(parse_phone_message(GetParam().text), GetParam().expected);
}

TEST(PhoneMessages, AJoinGivesItsName) {
  std::string name;
  EXPECT_EQ(parse_phone_message(R"({"name":"\u0401\u0436\u0438\u043a","t":"join"})", &name), PhoneMessage::Join);
  EXPECT_EQ(name, "Ёжик");
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneMessageTable, testing::ValuesIn(kMessageRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhoneMessages, TheServersMessagesAreTheDocumentedJson) {
  // Both sides are parsed before comparing, so key order and spacing do not matter, only the
  // values.
  EXPECT_EQ(nlohmann::json::parse(welcome_message(7)), nlohmann::json::parse(R"({"t":"welcome","buzzer":7})"));
  // The colour is written as lowercase #rrggbb. Rgb{255, 16, 0} gives ff, 10, 00, that is
  // "#ff1000".
  EXPECT_EQ(nlohmann::json::parse(player_message(3, Rgb{255, 16, 0})),
            nlohmann::json::parse(R"({"t":"player","number":3,"colour":"#ff1000"})"));
}

}  // namespace
}  // namespace frontend::buzzers
