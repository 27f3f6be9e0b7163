// The address phones on the local network reach this machine at: the first
// IPv4 address of an interface that is up and not the loopback, else
// 127.0.0.1 (a machine with no network: only its own browser can join).
#pragma once

#include <string>

namespace frontend::buzzers {

std::string lan_address();

}  // namespace frontend::buzzers
