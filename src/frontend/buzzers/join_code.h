// The join code a phone must give to connect: six random digits, new for
// every run, short enough to type when the QR code cannot be scanned.
#pragma once

#include <string>

namespace frontend::buzzers {

std::string make_join_code();

}  // namespace frontend::buzzers
