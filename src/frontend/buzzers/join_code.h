// The join code a phone must give to connect: eight random digits, new for
// every run, short enough to type when the QR code cannot be scanned. With
// wrong codes limited to two a second overall (JoinGuard), finding it takes
// 290 days on average; six digits would fall in 69 hours, 3% of them
// within a four-hour party.
#pragma once

#include <string>

namespace frontend::buzzers {

constexpr int kJoinCodeDigits = 8;

std::string make_join_code();

}  // namespace frontend::buzzers
