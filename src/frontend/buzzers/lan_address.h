// The address phones on the local network reach this machine at: that of
// the interface the default route leaves by (the one towards the Wi-Fi's
// router), not merely the first interface that is up, which may be a
// container's bridge (docker0) no phone can reach. Without a default route,
// the first interface that is up and not the loopback; with none, 127.0.0.1
// (a machine with no network: only its own browser can join).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend::buzzers {

struct LanInterface {
  std::string name;     // "wlan0"
  std::string address;  // "192.168.1.20"
  friend bool operator==(const LanInterface&, const LanInterface&) = default;
};

// The IPv4 addresses of interfaces that are up and not the loopback, in the
// system's order.
std::vector<LanInterface> lan_interfaces();

// The interface of the default route with the lowest metric in the text of
// /proc/net/route, if it has one.
std::optional<std::string> default_route_interface(std::string_view route_table);

// The one of `interfaces` phones reach: the default route's, else the first.
std::optional<LanInterface> choose_lan_interface(const std::vector<LanInterface>& interfaces,
                                                 const std::optional<std::string>& route_interface);

// What this machine has: its chosen address (127.0.0.1 without one) and the others.
struct LanAddresses {
  std::string chosen = "127.0.0.1";
  std::vector<LanInterface> others;
};
LanAddresses lan_addresses();

}  // namespace frontend::buzzers
