#pragma once
// The IPv4 network interfaces and hardware addresses, from the kernel's interface ioctls. The
// list comes in the system's order (the loopback interface first on Linux), one entry per address
// record as the system gives it: the kit applies its own rules (names cut at ":", repeats
// skipped, up only, at most 32). Tests inject a list and hardware addresses. Any thread.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace os::device {

struct Ipv4Interface {
  std::string name;           // as the system names the record ("lo", "eth0", "eth0:1")
  std::string address;        // dotted text
  std::uint32_t addressValue = 0;  // the same address in network byte order
  bool up = false;            // the interface's up flag

  bool operator==(const Ipv4Interface&) const = default;
};

struct InterfaceList {
  enum class Failure { None, Socket, Ioctl };
  std::vector<Ipv4Interface> interfaces;
  Failure failure = Failure::None;  // Socket: no datagram socket; Ioctl: the list query failed
};

InterfaceList ipv4Interfaces();

struct HardwareAddress {
  enum class Failure { None, NoSuchInterface, Query };
  std::optional<std::array<std::uint8_t, 6>> bytes;
  Failure failure = Failure::None;
  // 12 upper-case hex digits without separators ("0A1B2C3D4E5F"); empty on failure.
  std::string text() const;
};

HardwareAddress hardwareAddress(const std::string& interfaceName);

// The interface the phone calls "en0": the setting "device.primaryInterface", else the first
// interface of the list that is up and not loopback (127.x), else empty.
std::string primaryInterface();

// Test control: while alive, the list and the hardware addresses are these instead of the
// system's (an interface missing from `addresses` has none: NoSuchInterface).
class ScopedInterfaces {
 public:
  ScopedInterfaces(InterfaceList list, std::map<std::string, std::array<std::uint8_t, 6>> addresses = {});
  ~ScopedInterfaces();
  ScopedInterfaces(const ScopedInterfaces&) = delete;
  ScopedInterfaces& operator=(const ScopedInterfaces&) = delete;
};

}  // namespace os::device
