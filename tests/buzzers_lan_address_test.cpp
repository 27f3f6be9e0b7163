// The address shown to phones: the default route's interface, not the first
// one that is up (a container's bridge comes before the Wi-Fi).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/buzzers/lan_address.h"

namespace frontend::buzzers {
namespace {

// Heading line of the tab-separated route table that default_route_interface reads; each row after
// it is built by route() below with the same column order.
const std::string kHeading = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Builds one row of that table: destination, flags and mask are passed as hex text, the gateway
// column is the same fixed value in every row, and RefCnt, Use, MTU, Window and IRTT are all zero,
// so only destination, flags, metric and mask differ between cases.
std::string route(const std::string& iface, const std::string& destination, const std::string& flags, int metric,
                  const std::string& mask) {
  return iface + "\t" + destination + "\t0101A8C0\t" + flags + "\t0\t0\t" + std::to_string(metric) + "\t" + mask +
         "\t0\t0\t0\n";
}

struct RouteRow {
  const char* name;
  std::string table;
  std::optional<std::string> expected;
};

// Going by the expected answers, the chosen row has destination 00000000 and flags 0003, and among
// several such rows the lowest metric wins (100 beats 600). A row with flags 0002 counts as down
// and gives none. Lines that do not parse are skipped rather than ending the search. An empty
// text, with not even a heading, gives none.
const RouteRow kRouteRows[] = {
    {"wifi_after_docker",
     kHeading + route("docker0", "000011AC", "0001", 0, "0000FFFF") +
         route("wlan0", "00000000", "0003", 600, "00000000") + route("wlan0", "0001A8C0", "0001", 600, "00FFFFFF"),
     "wlan0"},
    {"lowest_metric_wins",
     kHeading + route("wlan0", "00000000", "0003", 600, "00000000") +
         route("eth0", "00000000", "0003", 100, "00000000"),
     "eth0"},
    {"a_route_that_is_down", kHeading + route("eth0", "00000000", "0002", 0, "00000000"), std::nullopt},
    {"no_default_route", kHeading + route("docker0", "000011AC", "0001", 0, "0000FFFF"), std::nullopt},
    {"empty", "", std::nullopt},
    {"garbage_lines",
     kHeading + "eth0 zz 00 xx\nnot a route at all\n" + route("wlan0", "00000000", "0003", 0, "00000000"), "wlan0"},
};

class DefaultRoute : public testing::TestWithParam<RouteRow> {};

TEST_P(DefaultRoute, IsFoundInTheRouteTable) {
  EXPECT_EQ(default_route_interface(GetParam().table), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Routes, DefaultRoute, testing::ValuesIn(kRouteRows),
                         [](const auto& info) { return std::string(info.param.name); });

// docker0 comes first on purpose, so a chooser that just took the first interface would pick the
// wrong address whenever the route names wlan0.
const std::vector<LanInterface> kDockerFirst = {{"docker0", "172.17.0.1"}, {"wlan0", "192.168.1.20"}};

struct ChoiceRow {
  const char* name;
  std::vector<LanInterface> interfaces;
  std::optional<std::string> route;
  std::optional<std::string> address;
};

// The route's interface wins when it is in the list. With no route, or a route through an
// interface missing from the list (wwan0 here), the first interface is used. An empty list gives
// no address at all.
const ChoiceRow kChoiceRows[] = {
    {"the_default_routes_interface", kDockerFirst, "wlan0", "192.168.1.20"},
    {"no_default_route_first_up", kDockerFirst, std::nullopt, "172.17.0.1"},
    {"route_by_an_interface_without_ipv4", kDockerFirst, "wwan0", "172.17.0.1"},
    {"no_interface", {}, "wlan0", std::nullopt},
};

class LanChoice : public testing::TestWithParam<ChoiceRow> {};

TEST_P(LanChoice, PrefersTheDefaultRoute) {
  const auto chosen = choose_lan_interface(GetParam().interfaces, GetParam().route);
  // Only the address is compared, so a row need not spell out the whole chosen interface.
  EXPECT_EQ(chosen ? std::optional(chosen->address) : std::nullopt, GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(Interfaces, LanChoice, testing::ValuesIn(kChoiceRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs against the real machine, so it checks relations rather than values: every interface but
// the chosen one is listed in others, and none of those repeats the chosen address. The empty
// check keeps size() - 1 from wrapping around on a machine with no interface.
TEST(LanAddresses, ThisMachinesAreItsChosenOneAndTheOthers) {
  const LanAddresses addresses = lan_addresses();
  const std::vector<LanInterface> all = lan_interfaces();
  EXPECT_EQ(addresses.others.size(), all.empty() ? 0u : all.size() - 1);
  for (const LanInterface& other : addresses.others) EXPECT_NE(other.address, addresses.chosen);
}

}  // namespace
}  // namespace frontend::buzzers
