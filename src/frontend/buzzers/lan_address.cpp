/*
 * Works out the IPv4 address that phones on the local network should use to reach this machine.
 * lan_interfaces reads the interfaces through getifaddrs. default_route_interface parses the text
 * of /proc/net/route and returns the interface of the lowest-metric default route.
 * choose_lan_interface prefers that interface and otherwise takes the first one listed.
 * lan_addresses runs the three in turn and splits the result into the chosen address and the
 * others; with no interface, the chosen address keeps its default of 127.0.0.1.
 */
#include "frontend/buzzers/lan_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace frontend::buzzers {

std::vector<LanInterface> lan_interfaces() {
  std::vector<LanInterface> found;
  ifaddrs* list = nullptr;
  // A failing getifaddrs gives an empty list rather than an error, so lan_addresses falls back to
  // 127.0.0.1.
  if (getifaddrs(&list) != 0) return found;
  for (const ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    // Entries without an address and non-IPv4 entries are skipped; a name with several IPv4
    // addresses yields one LanInterface per address.
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    if ((a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) continue;
    char text[INET_ADDRSTRLEN];
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    // An address that inet_ntop cannot write is left out rather than stored empty.
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) found.push_back({a->ifa_name, text});
  }
  // Freed only after the loop, once each name and address has been copied into a std::string.
  freeifaddrs(list);
  return found;
}

namespace {

// True only when the whole non-empty text was read as hexadecimal: "0003" gives 3, while "00G3"
// (strtoul stops at G) and "" give false.
bool hex_field(const std::string& text, unsigned long& value) {
  char* end = nullptr;
  value = std::strtoul(text.c_str(), &end, 16);
  return !text.empty() && end == text.c_str() + text.size();
}

}  // namespace

std::optional<std::string> default_route_interface(std::string_view route_table) {
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the numbers
  // in hexadecimal, but for RefCnt, Use and Metric.
  std::istringstream lines{std::string(route_table)};
  std::string line;
  // The first line is dropped unread, whatever it holds.
  std::getline(lines, line);  // the heading
  std::optional<std::string> best;
  long best_metric = std::numeric_limits<long>::max();
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags_hex, mask;
    long refcnt = 0, use = 0, metric = 0;
    // A line with fewer than eight fields, or with a non-number in the RefCnt, Use or Metric
    // column, is skipped.
    if (!(fields >> iface >> destination >> gateway >> flags_hex >> refcnt >> use >> metric >> mask)) continue;
    unsigned long flags = 0, to = 0, mask_bits = 0;
    if (!hex_field(flags_hex, flags) || !hex_field(destination, to) || !hex_field(mask, mask_bits)) continue;
    // The default route is the one whose destination and mask are both zero, e.g. "wlan0 00000000
    // <gateway> 0003 0 0 600 00000000".
    const bool is_default = to == 0 && mask_bits == 0;
    // The comparison is strict, so of two up default routes with equal metric the earlier line
    // wins; eth0 at metric 100 followed by wlan0 at 600 leaves eth0.
    if (!is_default || (flags & RTF_UP) == 0 || metric >= best_metric) continue;
    best = iface;
    best_metric = metric;
  }
  return best;
}

std::optional<LanInterface> choose_lan_interface(const std::vector<LanInterface>& interfaces,
                                                 const std::optional<std::string>& route_interface) {
  // No interface at all: lan_addresses then keeps 127.0.0.1.
  if (interfaces.empty()) return std::nullopt;
  if (route_interface) {
    for (const LanInterface& i : interfaces) {
      if (i.name == *route_interface) return i;
    }
  }
  // Reached when there is no route interface, or when it is not among the listed interfaces (down,
  // loopback or IPv6-only).
  return interfaces.front();
}

LanAddresses lan_addresses() {
  const std::vector<LanInterface> interfaces = lan_interfaces();
  std::optional<std::string> route;
  // When /proc/net/route cannot be opened, route stays empty and the first listed interface is
  // chosen.
  if (std::ifstream table("/proc/net/route"); table) {
    std::ostringstream text;
    text << table.rdbuf();
    route = default_route_interface(text.str());
  }
  LanAddresses result;
  const std::optional<LanInterface> chosen = choose_lan_interface(interfaces, route);
  if (!chosen) return result;
  result.chosen = chosen->address;
  for (const LanInterface& i : interfaces) {
    // Compares both name and address, so a second address on the chosen interface's name still
    // goes into others.
    if (!(i == *chosen)) result.others.push_back(i);
  }
  return result;
}

}  // namespace frontend::buzzers
