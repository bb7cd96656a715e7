// Network reachability: none, a carrier data network, or a local network. The desktop reads
// the machine's network interfaces (getifaddrs): an interface that is up, is not the loopback
// and has an IPv4 or IPv6 address counts as a local network. Tests set an override.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/services/service.hpp"

namespace engine::services {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };
const char* to_string(NetworkReachability r);

class Reachability : public Service {
 public:
  virtual NetworkReachability reachability() const = 0;
  bool reachable() const { return reachability() != NetworkReachability::NotReachable; }
};

// One address entry of an interface, as getifaddrs lists them.
struct InterfaceAddress {
  std::string name;
  bool up = false;
  bool loopback = false;
  bool has_ip_address = false;  // an AF_INET or AF_INET6 address
};

NetworkReachability classify_interfaces(const std::vector<InterfaceAddress>& interfaces);
std::vector<InterfaceAddress> read_interfaces();  // empty when getifaddrs fails (logged)

class LocalReachability : public Reachability {
 public:
  NetworkReachability reachability() const override;
  void set_override(std::optional<NetworkReachability> r) { override_ = r; }

 private:
  std::optional<NetworkReachability> override_;
};

class FakeReachability : public Reachability {
 public:
  NetworkReachability reachability() const override { return value; }
  NetworkReachability value = NetworkReachability::ViaLocalAreaNetwork;
};

}  // namespace engine::services
