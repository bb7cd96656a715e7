/*
 * Answers whether the machine has a usable network by listing its interface addresses and looking
 * for one that qualifies. LocalReachability returns its override if one is set; otherwise it lists
 * the interfaces afresh on each call, so a change shows at the next question.
 */
#include "engine/services/reachability.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace engine::services {

const char* to_string(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable:
      return "not reachable";
    case NetworkReachability::ViaCarrierDataNetwork:
      return "carrier data network";
    case NetworkReachability::ViaLocalAreaNetwork:
      return "local network";
  }
  return "?";
}

// One qualifying entry is enough. An empty list, which is also what a failed read gives, means not
// reachable.
NetworkReachability classify_interfaces(const std::vector<InterfaceAddress>& interfaces) {
  for (const auto& i : interfaces) {
    if (i.up && !i.loopback && i.has_ip_address) return NetworkReachability::ViaLocalAreaNetwork;
  }
  return NetworkReachability::NotReachable;
}

std::vector<InterfaceAddress> read_interfaces() {
  std::vector<InterfaceAddress> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    log::error(std::string("reachability: cannot read the network interfaces: ") + std::strerror(errno));
    return out;
  }
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    InterfaceAddress i;
    // The name is copied because freeifaddrs() below releases the strings of the list.
    i.name = a->ifa_name ? a->ifa_name : "";
    i.up = (a->ifa_flags & IFF_UP) != 0;
    i.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
    // ifa_addr may be null for an interface without an address; AF_UNSPEC then makes
    // has_ip_address false.
    const int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
    i.has_ip_address = family == AF_INET || family == AF_INET6;
    out.push_back(std::move(i));
  }
  freeifaddrs(list);
  return out;
}

NetworkReachability LocalReachability::reachability() const {
  if (override_) return *override_;
  return classify_interfaces(read_interfaces());
}

}  // namespace engine::services
